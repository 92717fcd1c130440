/*
 * Keeps a particle effect as a list of burst birth times instead of single particles, so counts
 * are derived and no particle is moved here. Playing adds a birth; each update advances the
 * effect's own clock, adds births that fell due and drops expired ones. The clock stands still
 * while nothing plays.
 */
#include "host/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "host/core/ComponentRegistry.h"
#include "host/core/Host.h"
#include "host/render/RenderTrace.h"

namespace host {

HOST_REGISTER_COMPONENT(ParticleSystem);

namespace {
constexpr float MIN_DURATION = 0.05f;
}

void ParticleSystem::Fields(FieldVisitor& v) {
    v("duration", duration);
    v("loop", loop);
    v("playOnAwake", playOnAwake);
    v("startLifetime", startLifetime);
    v("startSpeed", startSpeed);
    v("startSize", startSize);
    v("startColor", startColor);
    v("burstCount", burstCount);
    v("maxParticles", maxParticles);
    MaterialFields(v);
}

// The floor keeps fmod in time() off a zero divisor and lets the cycle loop in Update() end when
// duration is 0.
float ParticleSystem::Duration() const { return std::max(MIN_DURATION, duration); }

int ParticleSystem::particleCount() const {
    // Multiplied as long long so large counts cannot overflow before the cap: 3 bursts of 30
    // capped at 50 give 50.
    const long long n = static_cast<long long>(bursts.size()) * std::max(0, burstCount);
    return static_cast<int>(std::min<long long>(n, std::max(0, maxParticles)));
}

float ParticleSystem::time() const {
    if (!isPlaying()) return 0;
    const double t = clock - cycleStart;
    return static_cast<float>(loop ? std::fmod(t, Duration()) : std::min<double>(t, Duration()));
}

void ParticleSystem::PlaySelf() {
    cycleStart = clock;
    // The burst below is cycle 0, so Update() expects the next at cycleStart + 1 * d.
    cyclesEmitted = 1;
    emittingNow = true;
    bursts.push_back(clock);
    EmitRenderRecord("particles", *this);
}

void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior) {
    // Bursts left alive keep isPlaying() true, so Update() goes on until Retire() has dropped
    // them.
    emittingNow = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) bursts.clear();
}

void ParticleSystem::Play(bool withChildren) {
    if (!withChildren) return PlaySelf();
    gameObject().GetComponentsInChildren(family);
    for (ParticleSystem* p : family) p->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    if (!withChildren) return StopSelf(behavior);
    gameObject().GetComponentsInChildren(family, true);
    for (ParticleSystem* p : family) p->StopSelf(behavior);
}

void ParticleSystem::Clear(bool withChildren) {
    if (!withChildren) {
        bursts.clear();
        return;
    }
    gameObject().GetComponentsInChildren(family, true);
    for (ParticleSystem* p : family) p->bursts.clear();
}

void ParticleSystem::Retire() {
    const double lifetime = std::max(0.0f, startLifetime);
    std::erase_if(bursts, [&](double born) { return clock - born >= lifetime; });
}

void ParticleSystem::Update() {
    if (!isPlaying()) return;
    clock += host().Clocks().deltaTime;
    const double d = Duration();
    if (emittingNow) {
        if (loop) {
            // One burst per cycle begun, even when a long frame spans several.
            while (cycleStart + cyclesEmitted * d <= clock) {
                // Dated at the cycle's start, not at the clock: from cycleStart 0 with d = 5, a
                // frame taking the clock from 4 to 11 adds births at 5 and 10.
                bursts.push_back(cycleStart + cyclesEmitted * d);
                ++cyclesEmitted;
            }
        } else if (clock - cycleStart >= d) {
            emittingNow = false;
        }
    }
    // Comes after the births, so a burst that already outlived its lifetime within a long frame
    // goes at once.
    Retire();
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    StopSelf(ParticleSystemStopBehavior::StopEmittingAndClear);
}

}  // namespace host
