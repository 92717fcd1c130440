#include "host/clients/haptics/SandboxHaptics.h"

#include "host/clients/Services.h"
#include "host/core/Trace.h"

namespace host::clients {

namespace {
// How a pulse of each kind feels on a controller: strength and length.
struct Feel {
    float strength, seconds;
};
Feel FeelOf(HapticPattern p) {
    switch (p) {
        case HapticPattern::Selection: return {0.2f, 0.02f};
        case HapticPattern::Success: return {0.5f, 0.12f};
        case HapticPattern::Warning: return {0.6f, 0.15f};
        case HapticPattern::Failure: return {0.8f, 0.2f};
        case HapticPattern::LightImpact: return {0.3f, 0.04f};
        case HapticPattern::MediumImpact: return {0.55f, 0.06f};
        case HapticPattern::HeavyImpact: return {0.9f, 0.08f};
        case HapticPattern::RigidImpact: return {1.0f, 0.05f};
        case HapticPattern::SoftImpact: return {0.35f, 0.08f};
        case HapticPattern::None: return {0, 0};
    }
    return {0, 0};
}
}  // namespace

SandboxHaptics::SandboxHaptics() { Services::Bind(static_cast<HapticsClient*>(this)); }
SandboxHaptics::~SandboxHaptics() { Services::Unbind(static_cast<HapticsClient*>(this)); }

void SandboxHaptics::SetHapticsActive(bool value) {
    active = value;
    if (auto* t = Trace::Current()) t->Emit("haptic", {{"op", "active"}, {"active", value}});
}

void SandboxHaptics::PlayHaptic(HapticPattern pattern, const HapticOptions& options) {
    const bool felt = active && pattern != HapticPattern::None;
    pulses.push_back({pattern, options, felt});
    if (auto* t = Trace::Current())
        t->Emit("haptic", {{"op", "play"},
                           {"pattern", HapticPatternName(pattern)},
                           {"felt", felt},
                           {"fallbackToVibration", options.fallbackToVibration},
                           {"rumbleControllers", options.rumbleControllers}});
    if (felt && options.rumbleControllers && rumbleHook) {
        const Feel f = FeelOf(pattern);
        rumbleHook(f.strength, f.seconds);
    }
}

}  // namespace host::clients
