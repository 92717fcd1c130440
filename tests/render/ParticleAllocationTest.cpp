// Starting a particle effect again and again (a wall burst, a hit effect) allocates nothing
// while no trace is written. Its own binary: it replaces the global operator new to count.

#include <gtest/gtest.h>

#include "host/core/Host.h"
#include "host/core/Object.h"
#include "host/render/ParticleSystem.h"
#include "tests/support/CountingAllocator.h"

namespace host {
namespace {

TEST(ParticleAllocation, PlayingABurstAgainAllocatesNothing) {
    Host h;
    Object& burst = h.CreateObject("Burst");
    h.CreateObject("Spark", &burst.transform()).AddComponent<ParticleSystem>();
    auto& particles = burst.AddComponent<ParticleSystem>();
    particles.loop = false;
    for (int i = 0; i < 4; ++i) particles.Play();  // warm up: the effect's buffers reach their size
    particles.Clear();

    testsupport::CountAllocations count;
    for (int i = 0; i < 4; ++i) {
        particles.Play();
        particles.Clear();
    }
    EXPECT_EQ(count.Made(), 0);
    particles.Play();
    EXPECT_TRUE(particles.isPlaying());
}

}  // namespace
}  // namespace host
