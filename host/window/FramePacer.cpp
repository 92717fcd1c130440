#include "host/window/FramePacer.h"

#include <thread>

namespace host {

FramePacer::Clock::time_point FramePacer::NextDeadline(Clock::time_point now, int fps) {
    if (fps <= 0) {
        started = false;
        return now;
    }
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    if (!started) {
        started = true;
        deadline = now;
    }
    deadline += period;
    // More than a frame behind (a stall, a slow frame): start afresh from now.
    if (deadline < now) deadline = now;
    return deadline;
}

void FramePacer::Wait(int fps) {
    const auto now = Clock::now();
    const auto until = NextDeadline(now, fps);
    if (until > now) std::this_thread::sleep_until(until);
}

}  // namespace host
