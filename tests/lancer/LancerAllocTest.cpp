// Steady frames of an aiming and of a flying lancer allocate nothing. Its own binary: it replaces
// the global operator new with one that counts.

#include <gtest/gtest.h>

#include "tests/lancer/LancerFixture.h"
#include "tests/support/CountingAllocator.h"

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

}  // namespace
}  // namespace lancertest
