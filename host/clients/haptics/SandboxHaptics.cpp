/*
 * Logs haptic pulses and passes some of them on to an optional rumble output. PlayHaptic stores
 * and traces each call, felt or not, then hands the pulse to the output if the switch, the pattern
 * and the options all allow it. The object binds itself in Services when built and unbinds when
 * destroyed.
 */
#include "host/clients/haptics/SandboxHaptics.h"

#include "host/clients/Services.h"
#include "host/core/Trace.h"

namespace host::clients {

SandboxHaptics::SandboxHaptics() {
    pulses.reserve(KEPT_PULSES);
    Services::Bind(static_cast<HapticsClient*>(this));
}
SandboxHaptics::~SandboxHaptics() { Services::Unbind(static_cast<HapticsClient*>(this)); }

void SandboxHaptics::SetHapticsActive(bool value) {
    // Switched off at once: a rumble under way stops too.
    if (active && !value && rumble) rumble->Silence();
    active = value;
    if (auto* t = Trace::Recording()) t->Emit("haptic", {{"op", "active"}, {"active", value}});
}

void SandboxHaptics::PlayHaptic(HapticPattern pattern, const HapticOptions& options) {
    const bool felt = active && pattern != HapticPattern::None;
    // Full: the older half goes, which leaves the room as it is.
    if (pulses.size() == KEPT_PULSES) pulses.erase(pulses.begin(), pulses.begin() + KEPT_PULSES / 2);
    // With 256 pulses kept, the next one drops the oldest 128 and leaves 129.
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
