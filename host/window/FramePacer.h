#pragma once
// Keeps a window at its target frame rate by sleeping, never by spinning: each frame has a
// deadline one period after the last, and the loop sleeps until it. A frame that ran late moves
// the deadlines on instead of rushing frames to catch up, so a stall is followed by a steady
// rate, not by a burst.

#include <chrono>

namespace host {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // When the next frame may start; `fps` 0 or less: at once (no limit).
    Clock::time_point NextDeadline(Clock::time_point now, int fps);
    // Sleeps until the next deadline.
    void Wait(int fps);

private:
    Clock::time_point deadline{};
    bool started = false;
};

}  // namespace host
