#pragma once
// A particle effect that emits bursts: one burst of `burstCount` particles when it starts and, if
// it loops, one at the start of every cycle of `duration` seconds. Particles live
// `startLifetime` seconds. Time is game time, so slow motion slows the effect too.
//
// Play() starts the effect from its beginning (on a playing one too: a new burst, the living
// particles stay); the effect is playing while it emits or any particle lives, and stops by
// itself after `duration` plus the particles' lifetime when it does not loop. Play and Stop
// reach the particle systems of the child objects as well unless told otherwise.
// Deactivating the object clears it. Starting one writes a `render` record to the trace.

#include "host/render/Renderer.h"

namespace host {

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

class ParticleSystem : public Renderer {
    HOST_COMPONENT(ParticleSystem)
public:
    float duration = 5;  // seconds of one cycle, at least 0.05
    bool loop = true;
    bool playOnAwake = true;  // play each time the object becomes active
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor;
    int burstCount = 30;
    int maxParticles = 1000;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    // Removes every living particle.
    void Clear(bool withChildren = true);

    bool isPlaying() const { return emittingNow || !bursts.empty(); }
    bool isEmitting() const { return emittingNow; }
    bool isStopped() const { return !isPlaying(); }
    int particleCount() const;
    // Seconds into the current cycle.
    float time() const;
    // The effect's own game-time clock and the birth times on it of the bursts still alive:
    // where a drawing backend places the particles.
    double Clock() const { return clock; }
    const std::vector<double>& BurstTimes() const { return bursts; }

    RendererKind Kind() const override { return RendererKind::Particles; }
    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void PlaySelf();
    void StopSelf(ParticleSystemStopBehavior behavior);
    float Duration() const;
    void Retire();

    double clock = 0;        // the effect's own game-time clock
    double cycleStart = 0;   // when the current emission began
    int cyclesEmitted = 0;   // bursts of the current emission so far
    bool emittingNow = false;
    std::vector<double> bursts;  // birth times of the bursts still alive
    std::vector<ParticleSystem*> family;  // reused by the calls on a whole hierarchy: a hit allocates nothing
};

}  // namespace host

HOST_ENUM_NAMES(host::ParticleSystemStopBehavior, "StopEmittingAndClear", "StopEmitting");
