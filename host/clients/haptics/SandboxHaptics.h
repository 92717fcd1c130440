#pragma once
// The haptics platform of a desktop or headless run: every call is recorded and traced
// (`haptic` records); a shell with a game controller can feel the pulses through the rumble hook.

#include <functional>
#include <vector>

#include "host/clients/haptics/HapticsClient.h"

namespace host::clients {

class SandboxHaptics final : public HapticsClient {
public:
    struct Pulse {
        HapticPattern pattern;
        HapticOptions options;
        bool felt;  // the switch was on
    };

    SandboxHaptics();
    ~SandboxHaptics() override;

    void SetHapticsActive(bool active) override;
    bool HapticsActive() const override { return active; }
    void PlayHaptic(HapticPattern pattern, const HapticOptions& options = {}) override;

    const std::vector<Pulse>& Pulses() const { return pulses; }
    // Called for each pulse that is felt: strength 0..1 and duration in seconds, for a rumble.
    using Rumble = std::function<void(float strength, float seconds)>;
    void SetRumble(Rumble rumble) { rumbleHook = std::move(rumble); }

private:
    // The platform starts switched on, as the phone's library does.
    bool active = true;
    std::vector<Pulse> pulses;
    Rumble rumbleHook;
};

}  // namespace host::clients
