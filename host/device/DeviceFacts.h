#pragma once
// What the program knows about the device it runs on: read from this machine at start, each
// fact replaceable from the config file's "device" member or `--set device.<name>=<value>`.

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

enum class DeviceType { Unknown, Handheld, Console, Desktop };
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

const char* DeviceTypeName(DeviceType type);
std::optional<DeviceType> ParseDeviceType(std::string_view name);
const char* NetworkReachabilityName(NetworkReachability reachability);
std::optional<NetworkReachability> ParseNetworkReachability(std::string_view name);

struct DeviceFacts {
    static constexpr const char* DEFAULT_APPLICATION_IDENTIFIER = "com.kestrelvane.lancer";

    std::int32_t SystemMemoryMB = 0;
    std::int32_t GraphicsMemoryMB = 0;  // 0 when the machine reports no dedicated video memory
    DeviceType Type = DeviceType::Unknown;
    std::string ProcessorType;
    std::int32_t ProcessorFrequencyMHz = 0;
    std::int32_t ProcessorCount = 1;
    std::string InstallerName;  // empty when the application was not installed by a store
    NetworkReachability InternetReachability = NetworkReachability::NotReachable;
    std::string DeviceUniqueIdentifier;
    // The advertising identifier the ad networks are told; empty when the platform cannot give
    // one (the call fails on the phone).
    std::string AdvertisingId;
    std::string ApplicationIdentifier = DEFAULT_APPLICATION_IDENTIFIER;
    std::string Version;
    // Texture format names ("ASTC_6x6", "ETC2_RGBA8", "DXT5", ...).
    std::vector<std::string> SupportedTextureFormats;

    // Reads every fact from this machine. The device identifier is created once per data
    // directory and kept in a file there.
    static DeviceFacts ReadFromMachine(const std::filesystem::path& dataDir);

    // True for a supported format, by exact name ("ASTC_6x6") or by family ("ASTC"), ignoring case.
    bool SupportsTextureFormat(std::string_view name) const;

    // Replaces one fact by its config name ("systemMemoryMB", "deviceType", ...). An unknown
    // name or a value of the wrong type leaves the facts as they were and says why in *error.
    bool Override(std::string_view name, const nlohmann::json& value, std::string* error);
    // Whether `name` is a fact's config name.
    static bool IsFact(std::string_view name);
    // Applies every member of a config "device" object; the members that fail are reported in
    // *errors (one line each) and the others still apply. Returns whether all applied.
    bool ApplyOverrides(const nlohmann::json& device, std::vector<std::string>* errors);

    // The facts under their config names, as ApplyOverrides reads them.
    nlohmann::json ToJson() const;
};

}  // namespace host
