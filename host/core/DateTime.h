#pragma once
// The device's date and time in UTC. It is the wall clock when the run first asked, moved on by
// the run's unscaled clock, so a headless run on its virtual clock sees hours pass as its frames
// do, and repeats. The device clock can be moved, as a user can change the phone's date.

#include <chrono>

namespace host {

class DateTime {
public:
    using Clock = std::chrono::system_clock;

    static Clock::time_point UtcNow();
    // Moves the device's clock by `change` for the rest of the run.
    static void AdjustDeviceClock(std::chrono::duration<double> change);
};

// Hours from `from` to `to` as a fractional number.
double HoursBetween(DateTime::Clock::time_point from, DateTime::Clock::time_point to);

}  // namespace host
