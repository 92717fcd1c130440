// Steady frames with the aim line on allocate nothing, while its path changes between a mirror,
// an enemy and a portal from frame to frame. Its own binary: it replaces the global operator new
// with one that counts.

#include <gtest/gtest.h>

#include <memory>

#include "tests/core/CoreTestSupport.h"
#include "tests/lancer/AimLineScene.h"
#include "tests/support/CountingAllocator.h"

namespace {

class AimLineFrames : public coretest::HostTest {
protected:
    AimLineFrames() {
        Start();
        scene = std::make_unique<aimline::AimLineScene>(H());
        // Straight up: a mirror, an enemy beside it, a wall. Turned a little: a portal.
        scene->Mirror({0, 30, 0});
        scene->Box("Enemy", {11, 30, 0}, {2, 2, 2}).AddComponent<lancer::EnemyHandler>();
        scene->Connect(scene->Portal(30, -10), {40, -20, 0});
        scene->Activate();
    }
    // Allocations of `frames` frames, the heading swinging between the two paths.
    long Count(int frames) {
        testsupport::CountAllocations count;
        for (int i = 0; i < frames; ++i) {
            scene->lazer->transform().SetEulerAngles({0, 0, (i % 2) ? 18.0f : 0.0f});
            Frames(1);
        }
        return count.Made();
    }
    std::unique_ptr<aimline::AimLineScene> scene;
};

TEST_F(AimLineFrames, AllocateNothing) {
    Count(10);  // warm-up: the line and its gradient reach their size
    EXPECT_EQ(Count(200), 0);
    // Both paths were really drawn: the last frame went through the portal.
    EXPECT_EQ(scene->line->alignment, host::LineAlignment::View);
    EXPECT_GT(scene->line->positionCount(), 5);
}

}  // namespace
