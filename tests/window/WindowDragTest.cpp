// The game in a real window (a display is needed: ctest runs this under Xvfb when none is set):
// a mouse drag sent to the window as SDL events turns and launches the lancer, and the
// screenshots asked for are taken at their times.

#include <gtest/gtest.h>

#include "tests/window/WindowedRun.h"

namespace {

TEST_F(WindowedTest, AMouseDragInTheWindowTurnsAndLaunchesTheLancerAndThePicturesShowTheGame) {

    // Well after the start-up, when the first level takes touches: press low in the middle,
    // drag right and let go. The lancer keeps turning while the finger is held aside, so the
    // release follows the drag closely. The window (540 x 960 points) shows a 1080 x 1920 screen.
    std::vector<TimedEvent> drag = {
        {12.0, MouseEvent(SDL_MOUSEBUTTONDOWN, window, 270, 700)}, {12.1, MouseEvent(SDL_MOUSEMOTION, window, 320, 700)},
        {12.2, MouseEvent(SDL_MOUSEMOTION, window, 370, 700)},     {12.3, MouseEvent(SDL_MOUSEMOTION, window, 420, 700)},
        {12.4, MouseEvent(SDL_MOUSEBUTTONUP, window, 420, 700)}};
    std::size_t next = 0;
    shell->BeforeFrame = [&](double seconds) { next = PushDue(drag, next, seconds); };

    const std::vector<Shot> shots = {
        {"splash.png", 1.5,
         {{"the title", 175, 362, 195, 46, Yellow, 0.12},
          {"the tip", 20, 680, 500, 50, Bright, 0.02},
          {"the loading bar", 100, 760, 360, 16, Bright, 0.03}}},
        {"level.png", 9,
         {{"the lancer", 264, 780, 10, 60, Orange, 0.5},
          {"the enemy", 250, 262, 40, 90, Red, 0.3},
          {"the tutorial hint", 100, 785, 340, 30, Bright, 0.05},
          {"the level label", 200, 25, 140, 40, Bright, 0.05}}},
        {"aim.png", 12.35, {}},
    };
    app::RunSettings settings = ScratchSettings(dir.Path());
    app::WindowPlayOptions options;
    options.quitAfter = 14;
    for (const Shot& shot : shots) options.screenshots.push_back({(dir.Path() / shot.file).string(), shot.at});
    ASSERT_EQ(shell->Run(settings, options), 0);
    EXPECT_EQ(next, drag.size());

    const auto lancer = TraceRecords(settings.traceFile, "lancer");
    ASSERT_GE(lancer.size(), 3u);
    EXPECT_EQ(lancer[0]["value"], "Aim");
    EXPECT_EQ(lancer[1]["value"], "Moving");
    ASSERT_EQ(lancer[2]["op"], "launch");
    const float heading = lancer[2]["heading"];
    EXPECT_GT(heading, 180) << "turned right (clockwise) from straight up";
    EXPECT_LT(heading, 359);
    // The launch comes with the release, not before.
    EXPECT_GE(double(lancer[2]["rt"]), 12.4);

    CheckShots(dir.Path(), shots);

    // The sound device opened: SDL's silent driver where the machine has none (as in CI).
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    const std::string heard = std::string("sound on SDL's ") + (driver ? driver : "");
    const auto logs = TraceRecords(settings.traceFile, "log");
    EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [&](const auto& r) { return std::string(r["text"]).starts_with(heard); }))
        << "no \"" << heard << "...\" line in the trace";
}

}  // namespace
