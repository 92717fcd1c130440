/*
 * Compares system memory with two limits, both strict: exactly 2048 MB does not count as above 2
 * GB.
 */
#include "services/AdsManagerBase.h"

#include "host/device/SystemInfo.h"

namespace KestrelvaneMediation {

bool AdsManagerBase::IsDeviceValid() const { return host::SystemInfo::SystemMemorySize() > 1024; }

bool AdsManagerBase::IsDeviceAbove2GB() const { return !DeviceAbove2GB || host::SystemInfo::SystemMemorySize() > 2048; }

}  // namespace KestrelvaneMediation
