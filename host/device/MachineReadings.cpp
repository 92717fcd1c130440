#include "host/device/MachineReadings.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace host::machine {

namespace {

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string_view Trim(std::string_view text) {
    const char* space = " \t\r\n";
    auto start = text.find_first_not_of(space);
    if (start == std::string_view::npos) return {};
    return text.substr(start, text.find_last_not_of(space) - start + 1);
}

// The value of the first "<field> : value" line of a /proc file.
std::optional<std::string_view> Field(std::string_view text, std::string_view field) {
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        auto colon = line.find(':');
        if (colon != std::string_view::npos && Trim(line.substr(0, colon)) == field) {
            return Trim(line.substr(colon + 1));
        }
    }
    return std::nullopt;
}

template <class T>
std::optional<T> LeadingNumber(std::string_view text) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end == text.data()) return std::nullopt;
    return value;
}

std::int32_t ClampToInt32(long long value) {
    return static_cast<std::int32_t>(std::min<long long>(value, INT32_MAX));
}

bool IsCellular(std::string_view name) {
    for (std::string_view prefix : {"rmnet", "ccmni", "wwan", "ppp", "pdp"}) {
        if (name.starts_with(prefix)) return true;
    }
    return false;
}

}  // namespace

std::optional<std::int32_t> ParseMemTotalMB(std::string_view meminfo) {
    auto value = Field(meminfo, "MemTotal");
    if (!value) return std::nullopt;
    auto kb = LeadingNumber<long long>(*value);
    if (!kb || *kb < 0) return std::nullopt;
    return ClampToInt32(*kb / 1024);
}

std::optional<std::string> ParseProcessorModel(std::string_view cpuinfo) {
    for (std::string_view field : {"model name", "Hardware", "Processor"}) {
        auto value = Field(cpuinfo, field);
        if (value && !value->empty()) return std::string(*value);
    }
    return std::nullopt;
}

std::optional<std::int32_t> ParseCpuMHz(std::string_view cpuinfo) {
    auto value = Field(cpuinfo, "cpu MHz");
    if (!value) return std::nullopt;
    auto mhz = LeadingNumber<double>(*value);
    if (!mhz || *mhz < 0) return std::nullopt;
    return ClampToInt32(std::llround(*mhz));
}

NetworkReachability ClassifyReachability(const std::vector<NetworkInterface>& interfaces) {
    bool carrier = false;
    for (const auto& interface : interfaces) {
        if (!interface.Up || interface.Loopback || !interface.HasAddress) continue;
        if (!IsCellular(interface.Name)) return NetworkReachability::ReachableViaLocalAreaNetwork;
        carrier = true;
    }
    return carrier ? NetworkReachability::ReachableViaCarrierDataNetwork : NetworkReachability::NotReachable;
}

std::vector<NetworkInterface> ListNetworkInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return {};
    // getifaddrs gives one entry per address; gather them per interface.
    std::map<std::string, NetworkInterface> byName;
    for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        NetworkInterface& interface = byName[entry->ifa_name];
        interface.Name = entry->ifa_name;
        interface.Up = (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING);
        interface.Loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        if (entry->ifa_addr != nullptr &&
            (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6)) {
            interface.HasAddress = true;
        }
    }
    freeifaddrs(list);
    std::vector<NetworkInterface> interfaces;
    for (auto& [name, interface] : byName) interfaces.push_back(std::move(interface));
    return interfaces;
}

std::int32_t ReadSystemMemoryMB() { return ParseMemTotalMB(ReadFile("/proc/meminfo")).value_or(0); }

std::int32_t ReadGraphicsMemoryMB() {
    // Discrete GPUs driven by amdgpu (and some others) publish their VRAM size in sysfs; an
    // integrated or software renderer has none of its own.
    long long bytes = 0;
    std::error_code ec;
    for (const auto& card : std::filesystem::directory_iterator("/sys/class/drm", ec)) {
        auto name = card.path().filename().string();
        if (!name.starts_with("card") || name.find('-') != std::string::npos) continue;
        if (auto value = LeadingNumber<long long>(ReadFile(card.path() / "device" / "mem_info_vram_total"))) {
            bytes = std::max(bytes, *value);
        }
    }
    return ClampToInt32(bytes / (1024 * 1024));
}

DeviceType ReadDeviceType() {
    // SMBIOS chassis types 30-32 are tablets and convertibles; everything else this program
    // runs on natively is a desktop or laptop.
    auto chassis = LeadingNumber<int>(ReadFile("/sys/class/dmi/id/chassis_type"));
    if (chassis && *chassis >= 30 && *chassis <= 32) return DeviceType::Handheld;
    return DeviceType::Desktop;
}

std::string ReadProcessorType() {
    if (auto model = ParseProcessorModel(ReadFile("/proc/cpuinfo"))) return *model;
    return {};
}

std::int32_t ReadProcessorFrequencyMHz() {
    // The rated maximum, as phones report it; the current clock from cpuinfo when cpufreq is absent.
    if (auto khz = LeadingNumber<long long>(ReadFile("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"))) {
        return ClampToInt32(*khz / 1000);
    }
    return ParseCpuMHz(ReadFile("/proc/cpuinfo")).value_or(0);
}

std::int32_t ReadProcessorCount() {
    long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? ClampToInt32(count) : 1;
}

std::vector<std::string> DefaultTextureFormats(DeviceType type) {
    // Without a graphics context the driver cannot be asked; these are what the device class
    // guarantees: every desktop GL driver decodes the S3TC/RGTC/BPTC families, every phone GPU
    // of the last decade ETC2/EAC and ASTC.
    std::vector<std::string> formats = {"Alpha8",   "R8",     "R16",     "RHalf",    "RGHalf", "RGBAHalf",
                                        "RFloat",   "RGFloat", "RGBAFloat", "RGB565", "RGB24",  "RGBA32",
                                        "ARGB32",   "RGBA4444"};
    if (type == DeviceType::Handheld) {
        formats.insert(formats.end(), {"ETC_RGB4", "ETC2_RGB", "ETC2_RGBA1", "ETC2_RGBA8", "EAC_R", "EAC_RG",
                                       "ASTC_4x4", "ASTC_5x5", "ASTC_6x6", "ASTC_8x8", "ASTC_10x10", "ASTC_12x12"});
    } else {
        formats.insert(formats.end(), {"DXT1", "DXT5", "BC4", "BC5", "BC6H", "BC7"});
    }
    return formats;
}

}  // namespace host::machine
