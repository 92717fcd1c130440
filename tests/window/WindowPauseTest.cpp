// The window's focus as the phone's home button: losing it pauses the game (no frames run
// while it is away), getting it back resumes it.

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

}  // namespace
