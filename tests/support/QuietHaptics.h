#pragma once
// A haptics client that only counts its pulses, bound while it lives: for runs that must not
// grow (allocation tests, benchmarks), where the sandbox client's record of every pulse would.

#include "host/clients/Services.h"
#include "host/clients/haptics/HapticsClient.h"

namespace testsupport {

class QuietHaptics final : public host::clients::HapticsClient {
public:
    QuietHaptics() { host::clients::Services::Bind(static_cast<host::clients::HapticsClient*>(this)); }
    ~QuietHaptics() override { host::clients::Services::Unbind(static_cast<host::clients::HapticsClient*>(this)); }
    QuietHaptics(const QuietHaptics&) = delete;
    QuietHaptics& operator=(const QuietHaptics&) = delete;

    void SetHapticsActive(bool value) override { active = value; }
    bool HapticsActive() const override { return active; }
    void PlayHaptic(host::clients::HapticPattern, const host::clients::HapticOptions&) override { ++pulses; }

    int pulses = 0;

private:
    bool active = true;
};

}  // namespace testsupport
