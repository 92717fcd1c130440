#pragma once
// The haptics platform: named haptic patterns played on the phone's actuator (or a plain
// vibration where fine haptics are missing) and on connected game controllers, under one global
// on/off switch. Main thread only.

#include <optional>
#include <string_view>

namespace host::clients {

enum class HapticPattern {
    Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact, RigidImpact, SoftImpact, None
};

const char* HapticPatternName(HapticPattern pattern);
std::optional<HapticPattern> ParseHapticPattern(std::string_view name);

struct HapticOptions {
    bool fallbackToVibration = true;  // a plain vibration on devices without fine haptics
    bool rumbleControllers = true;
    int controller = -1;              // -1: every connected controller
};

class HapticsClient {
public:
    virtual ~HapticsClient() = default;
    // While off, nothing is played.
    virtual void SetHapticsActive(bool active) = 0;
    virtual bool HapticsActive() const = 0;
    virtual void PlayHaptic(HapticPattern pattern, const HapticOptions& options = {}) = 0;
};

}  // namespace host::clients
