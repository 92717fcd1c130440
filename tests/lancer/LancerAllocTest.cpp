// Steady frames of an aiming and of a flying lancer allocate nothing, also while it bounces
// between mirrors, loops through a portal or stops at walls and is launched again. Its own
// binary: it replaces the global operator new with one that counts.

#include <gtest/gtest.h>

#include "host/core/Trace.h"
#include "tests/lancer/LancerFixture.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/QuietHaptics.h"

namespace lancertest {
namespace {

using host::TouchPhase;

class LancerFrames : public LancerTest {
protected:
    // Allocations of `frames` frames, each pushing one touch event when `phase` is set.
    long Count(int frames, bool drag) {
        testsupport::CountAllocations count;
        for (int i = 0; i < frames; ++i) {
            if (drag) input->PushTouch(0, TouchPhase::Moved, {500.0f + (i % 50), 500});
            Frames(1);
        }
        return count.Made();
    }
};

TEST_F(LancerFrames, AimingAllocatesNothing) {
    // A far wall keeps the side rays and the forward ray hitting something.
    Load(Wall("Far", 0, 400, 2000, 1));
    Touch(TouchPhase::Began, {500, 500});
    Count(30, true);  // warm-up: pools and buffers reach their size
    EXPECT_EQ(Count(200, true), 0);
    EXPECT_EQ(Lancer().lancerStateIs, State::Aim);
}

TEST_F(LancerFrames, FlyingAllocatesNothing) {
    Load(Wall("Far", 0, 4000, 2000, 1));
    Launch();
    Count(30, false);
    EXPECT_EQ(Count(200, false), 0);
    EXPECT_EQ(Lancer().lancerStateIs, State::Moving);
}

struct MeetingCase {
    const char* name;
    std::string scene;
    bool relaunch;  // the lancer stops at each wall and is tapped off again
};

class Meeting : public LancerFrames, public ::testing::WithParamInterface<MeetingCase> {
protected:
    // A trace record is JSON made for whoever reads the trace; the lancer's own work is what is
    // counted here.
    long CountUntraced(int cycles) {
        host::Trace::SetCurrent(nullptr);
        testsupport::CountAllocations count;
        for (int i = 0; i < cycles; ++i) {
            if (GetParam().relaunch) Launch();
            Frames(20);
        }
        const long made = count.Made();
        host::Trace::SetCurrent(&trace);
        return made;
    }
    // Counts the pulses without keeping them, as the sandbox client would.
    testsupport::QuietHaptics quiet;
};

TEST_P(Meeting, AFlyingLancerMeetingItAllocatesNothing) {
    LoadRich(GetParam().scene);
    if (!GetParam().relaunch) Launch();
    CountUntraced(10);  // warm-up: every decal used, the trail at its length
    const int pulsesBefore = quiet.pulses;
    EXPECT_EQ(CountUntraced(30), 0);
    EXPECT_GT(quiet.pulses, pulsesBefore + 5) << "it kept meeting things";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Meeting,
    ::testing::Values(
        MeetingCase{"MirrorsFacingEachOther",
                    Box("Top", 0, 10, 10, 0.5f, 0, R"(, {"type": "MirrorScript"})") +
                        Box("Bottom", 0, -10, 10, 0.5f, 0, R"(, {"type": "MirrorScript"})"),
                    false},
        MeetingCase{"APortalLeadingBackBelowItself",
                    Box("A", 0, 10, 10, 0.5f, 0,
                        R"(, {"type": "PortalScript", "ConnectedPortal": {"ref": "B", "component": "PortalScript"}})") +
                        Box("B", 40, 0, 1, 1, 0,
                            R"(, {"type": "PortalScript", "PortalLancerSpwanPos": {"ref": "Out", "component": "Transform"}})") +
                        R"(, {"name": "Out", "position": [0, -20, 0]})",
                    false},
        MeetingCase{"WallsAndRelaunches", Box("Top", 0, 10, 10, 0.5f) + Box("Bottom", 0, -10, 10, 0.5f), true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lancertest
