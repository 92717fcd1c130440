#pragma once
// The haptics platform of a desktop or headless run: every call is recorded and traced
// (`haptic` records); a shell with game controllers feels the pulses through a rumble output.

#include <cstddef>
#include <memory>
#include <vector>

#include "host/clients/haptics/ControllerRumble.h"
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

    // The latest pulses, oldest first. A long run keeps only the newer ones, in room taken once,
    // so that a pulse in the middle of a frame never allocates.
    const std::vector<Pulse>& Pulses() const { return pulses; }
    static constexpr std::size_t KEPT_PULSES = 256;
    // Where felt pulses that may rumble controllers go (null: nowhere). The trace and the
    // record of pulses are the same with or without one.
    void SetRumble(std::unique_ptr<RumbleOutput> output) { rumble = std::move(output); }
    RumbleOutput* Rumble() const { return rumble.get(); }

private:
    // The platform starts switched on, as the phone's library does.
    bool active = true;
    std::vector<Pulse> pulses;
    std::unique_ptr<RumbleOutput> rumble;
};

}  // namespace host::clients
