/*
 * Tells UTC time by fixing the wall clock once per run and adding the run's elapsed time and any
 * adjustment, which are both reset when a run ends.
 */
#include "host/core/DateTime.h"

#include <optional>

#include "host/core/Host.h"
#include "host/core/Time.h"

namespace host {

namespace {
// The wall clock at unscaled time 0 of this run; set at the first question.
std::optional<DateTime::Clock::time_point> runStart;
DateTime::Clock::duration adjustment{0};
HOST_RESET_AT_RUN_END([] {
    runStart.reset();
    adjustment = {};
});

DateTime::Clock::duration Since(double seconds) {
    return std::chrono::duration_cast<DateTime::Clock::duration>(std::chrono::duration<double>(seconds));
}
}  // namespace

DateTime::Clock::time_point DateTime::UtcNow() {
    if (!Host::TryCurrent()) return Clock::now() + adjustment;
    const double elapsed = Time::realtimeSinceStartup();
    // Dated back to second 0: first asked at 12:00:05 with 5 s elapsed it stores 12:00:00, so at
    // 65 s the answer is 12:01:05.
    if (!runStart) runStart = Clock::now() - Since(elapsed);
    return *runStart + Since(elapsed) + adjustment;
}

void DateTime::AdjustDeviceClock(std::chrono::duration<double> change) {
    // Changes add up.
    adjustment += std::chrono::duration_cast<Clock::duration>(change);
}

// Negative when `to` is earlier; 90 minutes give 1.5.
double HoursBetween(DateTime::Clock::time_point from, DateTime::Clock::time_point to) {
    return std::chrono::duration<double, std::ratio<3600>>(to - from).count();
}

}  // namespace host
