// Frame deadlines: one period apart at the target rate, no catching up after a stall, no
// waiting without a target.

#include <gtest/gtest.h>

#include "host/window/FramePacer.h"

namespace host {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

TEST(FramePacer, DeadlinesFollowTheTargetRateWhenFramesAreQuick) {
    FramePacer pacer;
    const Clock::time_point t0{};
    auto d1 = pacer.NextDeadline(t0, 50);
    EXPECT_EQ(d1 - t0, 20ms);
    // The frame took 5 ms: the next deadline is still one period after the last.
    auto d2 = pacer.NextDeadline(d1 + 5ms, 50);
    EXPECT_EQ(d2 - d1, 20ms);
}

TEST(FramePacer, ASlightlyLateFrameKeepsTheScheduleAndAStallStartsAfresh) {
    FramePacer pacer;
    const Clock::time_point t0{};
    auto d1 = pacer.NextDeadline(t0, 50);
    // 10 ms late: the next frame is shorter, the rate holds.
    auto d2 = pacer.NextDeadline(d1 + 10ms, 50);
    EXPECT_EQ(d2, d1 + 20ms);
    // A 200 ms stall: no burst of frames to make up for it.
    const auto after = d2 + 200ms;
    auto d3 = pacer.NextDeadline(after, 50);
    EXPECT_EQ(d3, after);
    EXPECT_EQ(pacer.NextDeadline(after, 50), after + 20ms);
}

TEST(FramePacer, NoTargetMeansNoWaitAndANewTargetStartsFromNow) {
    FramePacer pacer;
    const Clock::time_point t0{};
    pacer.NextDeadline(t0, 30);
    const auto later = t0 + 1s;
    EXPECT_EQ(pacer.NextDeadline(later, -1), later);
    EXPECT_EQ(pacer.NextDeadline(later, 0), later);
    EXPECT_EQ(pacer.NextDeadline(later, 100), later + 10ms);
}

TEST(FramePacer, WaitSleepsRatherThanSpins) {
    // 20 frames at 100 fps take about 0.2 s of wall time and next to no processor time.
    FramePacer pacer;
    const std::clock_t cpu0 = std::clock();
    const auto wall0 = Clock::now();
    for (int i = 0; i < 20; ++i) pacer.Wait(100);
    const double wall = std::chrono::duration<double>(Clock::now() - wall0).count();
    const double cpu = double(std::clock() - cpu0) / CLOCKS_PER_SEC;
    EXPECT_GE(wall, 0.18);
    EXPECT_LT(cpu, wall / 4) << "the wait used the processor";
}

}  // namespace
}  // namespace host
