// The window's own changes: losing the focus is the phone's home button (the game pauses, no
// frames run while it is away) and getting it back resumes it; a resized window draws the
// game at its new size.

#include <gtest/gtest.h>

#include "tests/window/WindowedRun.h"

namespace {

SDL_Event Focus(std::uint32_t window, bool gained) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window;
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    return e;
}

TEST_F(WindowedTest, LosingTheFocusPausesTheGameAndGettingItBackResumesIt) {
    std::vector<TimedEvent> focus = {{1.0, Focus(window, false)}, {2.0, Focus(window, true)}};
    std::size_t next = 0;
    shell->BeforeFrame = [&](double seconds) { next = PushDue(focus, next, seconds); };
    app::RunSettings settings = ScratchSettings(dir.Path());
    app::WindowPlayOptions options;
    options.quitAfter = 2.5;
    ASSERT_EQ(shell->Run(settings, options), 0);

    const auto os = TraceRecords(settings.traceFile, "os");
    std::vector<nlohmann::json> lifecycle;
    std::copy_if(os.begin(), os.end(), std::back_inserter(lifecycle),
                 [](const auto& r) { return r["op"] == "pause" || r["op"] == "resume"; });
    ASSERT_EQ(lifecycle.size(), 2u);
    EXPECT_EQ(lifecycle[0]["op"], "pause");
    EXPECT_EQ(lifecycle[1]["op"], "resume");
    EXPECT_NEAR(double(lifecycle[0]["rt"]), 1.0, 0.2);
    EXPECT_NEAR(double(lifecycle[1]["rt"]), 2.0, 0.2);
    // A second of real time passed in the background without a single frame of the game.
    EXPECT_LE(int(lifecycle[1]["f"]) - int(lifecycle[0]["f"]), 1);
}

TEST_F(WindowedTest, AResizedWindowDrawsTheGameAtItsNewSize) {
    bool resized = false;
    shell->BeforeFrame = [&](double seconds) {
        if (!resized && seconds >= 1.0) SDL_SetWindowSize(shell->Window().Sdl(), 720, 640);
        resized = resized || seconds >= 1.0;
    };
    app::RunSettings settings = ScratchSettings(dir.Path());
    app::WindowPlayOptions options;
    options.quitAfter = 2.5;
    options.screenshots = {{(dir.Path() / "wide.png").string(), 2.0}};
    ASSERT_EQ(shell->Run(settings, options), 0);
    std::string error;
    auto picture = host::ReadPng(dir.Path() / "wide.png", &error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->width, 720);
    EXPECT_EQ(picture->height, 640);
    // The splash's title is drawn within the new frame, not cut off at the old one's size.
    EXPECT_GT(Share(*picture, 0, 0, 720, 640, Yellow), 0.002);
    EXPECT_GT(DistinctColours(*picture), 16u);
}

}  // namespace
