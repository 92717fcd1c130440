#pragma once
// The raw readings behind DeviceFacts::ReadFromMachine, split so that the parsing of each
// system file can be checked on sample text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/device/DeviceFacts.h"

namespace host::machine {

// "MemTotal:  16318888 kB" in /proc/meminfo, in MB.
std::optional<std::int32_t> ParseMemTotalMB(std::string_view meminfo);
// The first "model name" (x86, newer ARM kernels), else "Hardware" / "Processor" (older ARM).
std::optional<std::string> ParseProcessorModel(std::string_view cpuinfo);
// The first "cpu MHz" line, rounded.
std::optional<std::int32_t> ParseCpuMHz(std::string_view cpuinfo);

struct NetworkInterface {
    std::string Name;
    bool Up = false;        // administratively up and with a carrier
    bool Loopback = false;
    bool HasAddress = false;  // an IPv4 or IPv6 address is assigned
};

// A non-loopback interface that is up with an address counts; Wi-Fi or Ethernet wins over a
// cellular modem (rmnet*, ccmni*, wwan*, ppp*), as a phone prefers it too.
NetworkReachability ClassifyReachability(const std::vector<NetworkInterface>& interfaces);
std::vector<NetworkInterface> ListNetworkInterfaces();

std::int32_t ReadSystemMemoryMB();
std::int32_t ReadGraphicsMemoryMB();
DeviceType ReadDeviceType();
std::string ReadProcessorType();
std::int32_t ReadProcessorFrequencyMHz();
std::int32_t ReadProcessorCount();
// Formats the device class guarantees without a graphics context (see the .cpp).
std::vector<std::string> DefaultTextureFormats(DeviceType type);

}  // namespace host::machine
