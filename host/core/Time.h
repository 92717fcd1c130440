#pragma once
// The clocks, read by components through these statics (the current host's values).
//
// Game time (`time`, `deltaTime`) is scaled by the time scale; inside FixedUpdate `deltaTime`
// is the physics step. Real time (`unscaledTime`, `realtimeSinceStartup`) is the unscaled clock,
// virtual in headless runs.

#include <cstdint>

namespace host {

class Time {
public:
    static float time();
    static float deltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float fixedTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static double realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float scale);  // clamped to [0, 100]
    static float maximumDeltaTime();
    static std::int64_t frameCount();
    static bool inFixedTimeStep();
};

// Application-wide settings and notifications.
class Application {
public:
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);  // -1: the platform default
    static bool isPaused();
    static bool isFocused() { return !isPaused(); }
    // Asks the run to end after this frame (the windowed shell closes, a headless run stops).
    static void Quit();
    // Frees templates and shared data that nothing refers to any more.
    static void ReclaimUnusedMemory();
};

}  // namespace host
