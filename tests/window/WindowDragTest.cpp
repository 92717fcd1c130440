// The game in a real window (a display is needed: ctest runs this under Xvfb when none is set):
// a mouse drag sent to the window as SDL events turns and launches the lancer, and the
// screenshots asked for are taken at their times.

#include <gtest/gtest.h>

#include <SDL.h>

#include "app/WindowShell.h"
#include "host/core/Log.h"
#include "tests/prefs/TempDir.h"
#include "tests/window/WindowedRun.h"

namespace {

struct TimedEvent {
    double at;
    SDL_Event event;
};

SDL_Event Mouse(Uint32 type, std::uint32_t window, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = window;
        e.motion.x = x, e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.windowID = window;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x, e.button.y = y;
    }
    return e;
}

TEST(WindowedGame, AMouseDragInTheWindowTurnsAndLaunchesTheLancer) {
    host::Log::SetEchoEnabled(false);
    TempDir dir;
    std::string error;
    auto shell = app::WindowShell::Open({}, &error);
    ASSERT_TRUE(shell) << "no window: " << error;
    const std::uint32_t id = shell->Window().Id();

    // Well after the start-up, when the first level takes touches: press in the middle, drag
    // right, let go.
    std::vector<TimedEvent> drag = {
        {12.0, Mouse(SDL_MOUSEBUTTONDOWN, id, 270, 600)}, {12.1, Mouse(SDL_MOUSEMOTION, id, 320, 600)},
        {12.2, Mouse(SDL_MOUSEMOTION, id, 370, 600)},     {12.3, Mouse(SDL_MOUSEMOTION, id, 420, 600)},
        {12.6, Mouse(SDL_MOUSEBUTTONUP, id, 420, 600)}};
    std::size_t next = 0;
    shell->BeforeFrame = [&](double seconds) {
        for (; next < drag.size() && drag[next].at <= seconds; ++next) SDL_PushEvent(&drag[next].event);
    };

    app::RunSettings settings = ScratchSettings(dir.Path());
    app::WindowPlayOptions options;
    options.quitAfter = 14;
    options.screenshots = {{(dir.Path() / "splash.png").string(), 1.5}, {(dir.Path() / "level.png").string(), 11.5}};
    ASSERT_EQ(shell->Run(settings, options), 0);
    EXPECT_EQ(next, drag.size());

    const auto lancer = TraceRecords(settings.traceFile, "lancer");
    ASSERT_GE(lancer.size(), 3u);
    EXPECT_EQ(lancer[0]["value"], "Aim");
    EXPECT_EQ(lancer[1]["value"], "Moving");
    ASSERT_EQ(lancer[2]["op"], "launch");
    const float heading = lancer[2]["heading"];
    EXPECT_GT(heading, 270) << "turned right from straight up";
    EXPECT_LT(heading, 359);
    // The launch comes with the release, not before.
    EXPECT_GE(double(lancer[2]["rt"]), 12.6);

    for (const char* name : {"splash.png", "level.png"}) {
        auto picture = host::ReadPng(dir.Path() / name, &error);
        ASSERT_TRUE(picture) << error;
        EXPECT_EQ(picture->width, host::WindowOptions::DEFAULT_WIDTH);
        EXPECT_EQ(picture->height, host::WindowOptions::DEFAULT_HEIGHT);
    }
}

}  // namespace
