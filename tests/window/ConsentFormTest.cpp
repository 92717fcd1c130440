// The consent form in a real window, on a device in the EEA: it covers the game until it is
// answered, and a click on "Accept all" answers it with every purpose.

#include <gtest/gtest.h>

#include "tests/window/WindowedRun.h"

namespace {

TEST_F(WindowedTest, TheConsentFormCoversTheGameAndAClickOnAcceptAllAnswersIt) {
    std::string error;

    // "Accept all" spans the form's width just above its other two buttons.
    std::vector<TimedEvent> click = {{3.0, MouseEvent(SDL_MOUSEBUTTONDOWN, window, 270, 834)},
                                     {3.1, MouseEvent(SDL_MOUSEBUTTONUP, window, 270, 834)}};
    std::size_t next = 0;
    shell->BeforeFrame = [&](double seconds) { next = PushDue(click, next, seconds); };

    app::RunSettings settings = ScratchSettings(dir.Path());
    settings.sets = {"sandbox.consent.geography=EEA"};
    app::WindowPlayOptions options;
    options.quitAfter = 4;
    const std::vector<Shot> shots = {
        {"consent.png", 2.5,
         {{"the form's panel", 20, 150, 420, 500, Bright, 0.6},
          {"the accept button", 40, 812, 460, 44, Blue, 0.6}}},
    };
    for (const Shot& shot : shots) options.screenshots.push_back({(dir.Path() / shot.file).string(), shot.at});
    options.screenshots.push_back({(dir.Path() / "answered.png").string(), 3.6});
    ASSERT_EQ(shell->Run(settings, options), 0);
    CheckShots(dir.Path(), shots);

    // The click reached the form, not the game under it: every purpose was agreed to.
    const auto consent = TraceRecords(settings.traceFile, "consent");
    const auto answer = std::find_if(consent.begin(), consent.end(), [](const auto& r) { return r["op"] == "answerConsentForm"; });
    ASSERT_NE(answer, consent.end()) << "the form was not answered";
    const std::string purposes = (*answer)["args"].begin()->get<std::string>();
    EXPECT_EQ(purposes.find_first_not_of('1'), std::string::npos) << purposes;
    EXPECT_GT(double((*answer)["rt"]), 2.9) << "answered before the click";
    // And the form is gone.
    auto after = host::ReadPng(dir.Path() / "answered.png", &error);
    ASSERT_TRUE(after) << error;
    EXPECT_LT(Share(*after, 40, 812, 460, 44, Blue), 0.1);
}

}  // namespace
