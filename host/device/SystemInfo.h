#pragma once
// The device facts as game and services code reach them, bound to the run's facts by the host.
// The host may change the bound facts during a run (the network comes and goes); readers see
// the change at their next call.

#include <stdexcept>
#include <string>
#include <string_view>

#include "host/device/DeviceFacts.h"

namespace host {

class SystemInfo {
public:
    static void Bind(DeviceFacts* facts) { bound = facts; }
    static DeviceFacts* Bound() { return bound; }

    static std::int32_t SystemMemorySize() { return Facts().SystemMemoryMB; }      // MB
    static std::int32_t GraphicsMemorySize() { return Facts().GraphicsMemoryMB; }  // MB
    static DeviceType GetDeviceType() { return Facts().Type; }
    static bool SupportsTextureFormat(std::string_view format) { return Facts().SupportsTextureFormat(format); }
    static const std::string& ProcessorType() { return Facts().ProcessorType; }
    static std::int32_t ProcessorFrequency() { return Facts().ProcessorFrequencyMHz; }  // MHz
    static std::int32_t ProcessorCount() { return Facts().ProcessorCount; }
    static const std::string& InstallerName() { return Facts().InstallerName; }
    static NetworkReachability InternetReachability() { return Facts().InternetReachability; }
    static const std::string& DeviceUniqueIdentifier() { return Facts().DeviceUniqueIdentifier; }
    static const std::string& ApplicationIdentifier() { return Facts().ApplicationIdentifier; }
    static const std::string& Version() { return Facts().Version; }

private:
    static DeviceFacts& Facts() {
        if (bound == nullptr) throw std::logic_error("SystemInfo used with no device facts bound");
        return *bound;
    }

    static inline DeviceFacts* bound = nullptr;
};

}  // namespace host
