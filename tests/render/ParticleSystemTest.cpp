// Particle bursts: how long an effect plays on game time, replays, stops, children, and the
// trace record a person sees when one starts.

#include <gtest/gtest.h>

#include "host/core/Time.h"
#include "host/render/ParticleSystem.h"
#include "tests/core/CoreTestSupport.h"

namespace {

using host::ParticleSystem;

// Plays particle effects over measured stretches of game time and checks when they emit, when they
// hold live particles and when they end. Effect() hands each test a stopped effect with one burst
// of 20 particles, 1 s of emission and a lifetime of 0.5 s. The test adjusts it, calls Play and
// moves on with RunTo, whose argument is a point in game time, not a length to add. An effect
// counts as playing until its emission is over and its last particle has died.
constexpr double DT = 0.01;

class ParticleTest : public coretest::HostTest {
protected:
    ParticleTest() { Start(); }
    ParticleSystem& Effect(const char* name = "Burst", host::Transform* parent = nullptr) {
        // Added in code, it has already played on awake with the defaults; start from rest.
        auto& p = H().CreateObject(name, parent).AddComponent<ParticleSystem>();
        p.Stop(false, host::ParticleSystemStopBehavior::StopEmittingAndClear);
        // Drops the record of the play on awake, so tests that count records see only their own
        // Play calls.
        trace.ClearRecords();
        p.playOnAwake = false;
        p.loop = false;
        p.duration = 1;
        p.startLifetime = 0.5f;
        p.burstCount = 20;
        return p;
    }
    // Runs frames until `seconds` of game time have passed since the test began.
    void RunTo(double seconds) {
        while (H().Clocks().time + 1e-9 < seconds) H().Step(DT);
    }
};

struct DurationCase {
    const char* name;
    float duration, lifetime;
    bool loop;
    float timeScale;
    double stillPlaying, stopped;  // game seconds after Play (stopped < 0: never)
};

class ParticleDuration : public ParticleTest, public ::testing::WithParamInterface<DurationCase> {};

TEST_P(ParticleDuration, PlaysForItsDurationAndLifetimeOnGameTime) {
    const auto& c = GetParam();
    // Set before Play, so the whole effect runs at this scale.
    host::Time::SetTimeScale(c.timeScale);
    auto& p = Effect();
    p.duration = c.duration;
    p.startLifetime = c.lifetime;
    p.loop = c.loop;
    p.Play();
    EXPECT_TRUE(p.isPlaying());
    EXPECT_EQ(p.particleCount(), 20);
    RunTo(c.stillPlaying);
    EXPECT_TRUE(p.isPlaying());
    // A looping effect has no end to check.
    if (c.stopped < 0) return;
    RunTo(c.stopped);
    EXPECT_FALSE(p.isPlaying());
    EXPECT_FALSE(p.isEmitting());
    EXPECT_EQ(p.particleCount(), 0);
}

// Without looping the end is the later of duration and lifetime: max(1, 0.5) = 1 s and max(0.5, 2)
// = 2 s, each checked 0.05 s before and after. Slow motion takes more frames to get there but ends
// at the same game time.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParticleDuration,
    ::testing::Values(DurationCase{"ShortLivedParticles", 1, 0.5f, false, 1, 0.95, 1.05},
                      DurationCase{"LongLivedParticles", 0.5f, 2, false, 1, 1.95, 2.05},
                      DurationCase{"SlowMotion", 1, 0.5f, false, 0.45f, 0.95, 1.05},
                      DurationCase{"Looping", 0.3f, 0.1f, true, 1, 5, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleTest, StandsStillWhileTimeIsStopped) {
    auto& p = Effect();
    p.Play();
    host::Time::SetTimeScale(0);
    // Frames are counted here because RunTo waits for game time to advance, and at scale 0 it
    // would never return. At scale 1 these 300 frames would be 3 s, far past the effect's end.
    for (int i = 0; i < 300; ++i) H().Step(DT);
    EXPECT_TRUE(p.isPlaying());
    EXPECT_EQ(p.particleCount(), 20);
}

TEST_F(ParticleTest, LoopingBurstsOncePerCycle) {
    auto& p = Effect();
    p.loop = true;
    p.duration = 0.25f;
    p.startLifetime = 0.6f;
    p.Play();
    RunTo(0.55);  // bursts at 0, 0.25 and 0.5, all alive
    EXPECT_EQ(p.particleCount(), 60);
    RunTo(0.65);  // the first has died
    // The burst from 0 died at 0.6 and the next is due at 0.75, so two bursts of 20 remain.
    EXPECT_EQ(p.particleCount(), 40);
    p.maxParticles = 30;
    // The cap shows at once, with no step in between: 40 live particles read as 30.
    EXPECT_EQ(p.particleCount(), 30);
}

TEST_F(ParticleTest, PlayingAgainBurstsAgainWhileOldParticlesLive) {
    auto& p = Effect();
    p.Play();
    RunTo(0.3);
    p.Play();  // a second wall hit
    // Playing again adds a burst of 20 to the 20 still alive and does not clear them.
    EXPECT_EQ(p.particleCount(), 40);
    RunTo(0.55);
    EXPECT_EQ(p.particleCount(), 20) << "the first burst has lived its 0.5 s";
    RunTo(1.25);
    EXPECT_TRUE(p.isPlaying()) << "the emission restarted at 0.3";
    // The second emission began at 0.3 and lasts 1 s, so it ends at 1.3, between the two checks.
    RunTo(1.35);
    EXPECT_FALSE(p.isPlaying());
    EXPECT_EQ(trace.Records("render").size(), 2u);
}

TEST_F(ParticleTest, StopLetsParticlesLiveUnlessCleared) {
    auto& p = Effect();
    p.Play();
    RunTo(0.1);
    // By default stopping ends only the emission. The burst from time 0 lives on to 0.5, so the
    // effect still counts as playing here and is over by 0.65, well before its duration of 1 s.
    p.Stop();
    EXPECT_FALSE(p.isEmitting());
    EXPECT_TRUE(p.isPlaying());
    RunTo(0.65);
    EXPECT_FALSE(p.isPlaying());

    p.Play();
    p.Stop(true, host::ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(p.isPlaying());
}

TEST_F(ParticleTest, ChildrenPlayAndStopWithTheParentAndDeactivationClears) {
    auto& parent = Effect("Hit");
    auto& child = Effect("Sparks", &parent.transform());
    parent.Play();
    EXPECT_TRUE(child.isPlaying());
    parent.Stop(true, host::ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(child.isPlaying());
    // Passing false leaves the children out, so the child stays at rest while the parent plays.
    parent.Play(false);
    EXPECT_FALSE(child.isPlaying());
    // Deactivating the object ends the effect, where a mere pause would leave it playing.
    parent.gameObject().SetActive(false);
    EXPECT_FALSE(parent.isPlaying());
}

TEST_F(ParticleTest, PlayOnAwakeAndTheTraceRecord) {
    // The content does not mention playOnAwake, so its default applies and the effect has burst by
    // the time the scene is built, before any step.
    H().Content().BuildFromText(R"({"objects": [{"name": "Wall", "children": [{"name": "Dust", "components": [
        {"type": "ParticleSystem", "duration": 0.4, "loop": false, "startLifetime": 0.2, "burstCount": 12}]}]}]})",
                                "scene");
    auto& p = Get<ParticleSystem>("Wall/Dust");
    EXPECT_TRUE(p.isPlaying());
    EXPECT_EQ(p.particleCount(), 12);
    auto records = trace.Records("render");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["op"], "particles");
    EXPECT_EQ(records[0]["object"], "Wall/Dust");
    // 60 frames make 0.6 s, past the duration of 0.4 s and the lifetime of 0.2 s.
    for (int i = 0; i < 60; ++i) H().Step(DT);
    EXPECT_EQ(trace.Records("render").size(), 1u) << "nothing per frame";
    EXPECT_FALSE(p.isPlaying());
}

}  // namespace
