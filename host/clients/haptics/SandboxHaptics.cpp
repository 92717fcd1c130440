#include "host/clients/haptics/SandboxHaptics.h"

#include "host/clients/Services.h"
#include "host/core/Trace.h"

namespace host::clients {

SandboxHaptics::SandboxHaptics() { Services::Bind(static_cast<HapticsClient*>(this)); }
SandboxHaptics::~SandboxHaptics() { Services::Unbind(static_cast<HapticsClient*>(this)); }

void SandboxHaptics::SetHapticsActive(bool value) {
    // Switched off at once: a rumble under way stops too.
    if (active && !value && rumble) rumble->Silence();
    active = value;
    if (auto* t = Trace::Recording()) t->Emit("haptic", {{"op", "active"}, {"active", value}});
}

void SandboxHaptics::PlayHaptic(HapticPattern pattern, const HapticOptions& options) {
    const bool felt = active && pattern != HapticPattern::None;
    pulses.push_back({pattern, options, felt});
    if (auto* t = Trace::Recording())
        t->Emit("haptic", {{"op", "play"},
                           {"pattern", HapticPatternName(pattern)},
                           {"felt", felt},
                           {"fallbackToVibration", options.fallbackToVibration},
                           {"rumbleControllers", options.rumbleControllers}});
    if (felt && options.rumbleControllers && rumble) rumble->Rumble(pattern, options.controller);
}

}  // namespace host::clients
