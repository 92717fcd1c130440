#include "host/device/DeviceFacts.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <limits>

#include "host/device/DeviceIdentifier.h"
#include "host/device/MachineReadings.h"

#ifndef LANCER_VERSION
#error "LANCER_VERSION must be defined by the build"
#endif

namespace host {

namespace {

constexpr std::array DEVICE_TYPE_NAMES = {"Unknown", "Handheld", "Console", "Desktop"};
constexpr std::array REACHABILITY_NAMES = {"NotReachable", "ReachableViaCarrierDataNetwork",
                                           "ReachableViaLocalAreaNetwork"};

template <class Enum, std::size_t N>
std::optional<Enum> ParseName(const std::array<const char*, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i) {
        if (name == names[i]) return static_cast<Enum>(i);
    }
    return std::nullopt;
}

template <std::size_t N>
std::string JoinNames(const std::array<const char*, N>& names) {
    std::string joined;
    for (const char* name : names) joined += (joined.empty() ? "" : ", ") + std::string(name);
    return joined;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Describe(const nlohmann::json& value) {
    return value.dump() + " (" + value.type_name() + ")";
}

// One settable fact: its config name and how a JSON value becomes it.
struct FactSetter {
    const char* Name;
    std::function<bool(DeviceFacts&, const nlohmann::json&, std::string*)> Apply;
};

FactSetter WholeNumber(const char* name, std::int32_t DeviceFacts::*field, std::int32_t minimum) {
    return {name, [name, field, minimum](DeviceFacts& facts, const nlohmann::json& value, std::string* error) {
                if (value.is_number_integer()) {
                    auto number = value.get<std::int64_t>();
                    if (value.is_number_unsigned() && value.get<std::uint64_t>() > INT32_MAX) number = INT64_MAX;
                    if (number >= minimum && number <= std::numeric_limits<std::int32_t>::max()) {
                        facts.*field = static_cast<std::int32_t>(number);
                        return true;
                    }
                }
                *error = std::string("device fact \"") + name + "\" expects a whole number from " +
                         std::to_string(minimum) + " to " + std::to_string(INT32_MAX) + ", found " + Describe(value);
                return false;
            }};
}

FactSetter Text(const char* name, std::string DeviceFacts::*field) {
    return {name, [name, field](DeviceFacts& facts, const nlohmann::json& value, std::string* error) {
                if (!value.is_string()) {
                    *error = std::string("device fact \"") + name + "\" expects text, found " + Describe(value);
                    return false;
                }
                facts.*field = value.get<std::string>();
                return true;
            }};
}

template <class Enum, std::size_t N>
FactSetter Named(const char* name, Enum DeviceFacts::*field, const std::array<const char*, N>& names) {
    return {name, [name, field, &names](DeviceFacts& facts, const nlohmann::json& value, std::string* error) {
                if (value.is_string()) {
                    if (auto parsed = ParseName<Enum>(names, value.get<std::string>())) {
                        facts.*field = *parsed;
                        return true;
                    }
                }
                *error = std::string("device fact \"") + name + "\" expects one of " + JoinNames(names) +
                         ", found " + Describe(value);
                return false;
            }};
}

FactSetter TextureFormats() {
    const char* name = "supportedTextureFormats";
    return {name, [name](DeviceFacts& facts, const nlohmann::json& value, std::string* error) {
                bool valid = value.is_array() && std::all_of(value.begin(), value.end(),
                                                             [](const nlohmann::json& item) { return item.is_string(); });
                if (!valid) {
                    *error = std::string("device fact \"") + name + "\" expects an array of format names, found " +
                             Describe(value);
                    return false;
                }
                facts.SupportedTextureFormats = value.get<std::vector<std::string>>();
                return true;
            }};
}

const std::vector<FactSetter>& Setters() {
    static const std::vector<FactSetter> setters = {
        WholeNumber("systemMemoryMB", &DeviceFacts::SystemMemoryMB, 0),
        WholeNumber("graphicsMemoryMB", &DeviceFacts::GraphicsMemoryMB, 0),
        Named("deviceType", &DeviceFacts::Type, DEVICE_TYPE_NAMES),
        Text("processorType", &DeviceFacts::ProcessorType),
        WholeNumber("processorFrequencyMHz", &DeviceFacts::ProcessorFrequencyMHz, 0),
        WholeNumber("processorCount", &DeviceFacts::ProcessorCount, 1),
        Text("installerName", &DeviceFacts::InstallerName),
        Named("internetReachability", &DeviceFacts::InternetReachability, REACHABILITY_NAMES),
        Text("deviceUniqueIdentifier", &DeviceFacts::DeviceUniqueIdentifier),
        Text("advertisingId", &DeviceFacts::AdvertisingId),
        Text("applicationIdentifier", &DeviceFacts::ApplicationIdentifier),
        Text("version", &DeviceFacts::Version),
        TextureFormats(),
    };
    return setters;
}

}  // namespace

const char* DeviceTypeName(DeviceType type) { return DEVICE_TYPE_NAMES.at(static_cast<std::size_t>(type)); }
std::optional<DeviceType> ParseDeviceType(std::string_view name) {
    return ParseName<DeviceType>(DEVICE_TYPE_NAMES, name);
}
const char* NetworkReachabilityName(NetworkReachability reachability) {
    return REACHABILITY_NAMES.at(static_cast<std::size_t>(reachability));
}
std::optional<NetworkReachability> ParseNetworkReachability(std::string_view name) {
    return ParseName<NetworkReachability>(REACHABILITY_NAMES, name);
}

DeviceFacts DeviceFacts::ReadFromMachine(const std::filesystem::path& dataDir) {
    DeviceFacts facts;
    facts.SystemMemoryMB = machine::ReadSystemMemoryMB();
    facts.GraphicsMemoryMB = machine::ReadGraphicsMemoryMB();
    facts.Type = machine::ReadDeviceType();
    facts.ProcessorType = machine::ReadProcessorType();
    facts.ProcessorFrequencyMHz = machine::ReadProcessorFrequencyMHz();
    facts.ProcessorCount = machine::ReadProcessorCount();
    facts.InstallerName = "";  // a desktop build is not installed through a store
    facts.InternetReachability = machine::ClassifyReachability(machine::ListNetworkInterfaces());
    facts.DeviceUniqueIdentifier = LoadOrCreateDeviceIdentifier(dataDir);
    // A desktop has no advertising identifier: the installation's own stands in, stable per
    // data directory as a phone's is per device.
    facts.AdvertisingId = facts.DeviceUniqueIdentifier;
    facts.ApplicationIdentifier = DEFAULT_APPLICATION_IDENTIFIER;
    facts.Version = LANCER_VERSION;
    facts.SupportedTextureFormats = machine::DefaultTextureFormats(facts.Type);
    return facts;
}

bool DeviceFacts::SupportsTextureFormat(std::string_view name) const {
    return std::any_of(SupportedTextureFormats.begin(), SupportedTextureFormats.end(), [name](const std::string& format) {
        if (EqualsIgnoringCase(format, name)) return true;
        // A family name ("ASTC") matches any of its members ("ASTC_6x6").
        return !name.empty() && format.size() > name.size() && format[name.size()] == '_' &&
               EqualsIgnoringCase(std::string_view(format).substr(0, name.size()), name);
    });
}

bool DeviceFacts::Override(std::string_view name, const nlohmann::json& value, std::string* error) {
    std::string ignored;
    std::string& reason = error != nullptr ? *error : ignored;
    for (const auto& setter : Setters()) {
        if (name == setter.Name) return setter.Apply(*this, value, &reason);
    }
    std::string known;
    for (const auto& setter : Setters()) known += (known.empty() ? "" : ", ") + std::string(setter.Name);
    reason = "unknown device fact \"" + std::string(name) + "\" (known: " + known + ")";
    return false;
}

bool DeviceFacts::IsFact(std::string_view name) {
    return std::any_of(Setters().begin(), Setters().end(), [name](const FactSetter& s) { return name == s.Name; });
}

bool DeviceFacts::ApplyOverrides(const nlohmann::json& device, std::vector<std::string>* errors) {
    auto report = [errors](std::string line) {
        if (errors != nullptr) errors->push_back(std::move(line));
    };
    if (!device.is_object()) {
        report("\"device\" expects an object of device facts, found " + Describe(device));
        return false;
    }
    bool all = true;
    for (const auto& [name, value] : device.items()) {
        std::string error;
        if (!Override(name, value, &error)) {
            report(error);
            all = false;
        }
    }
    return all;
}

nlohmann::json DeviceFacts::ToJson() const {
    return {
        {"systemMemoryMB", SystemMemoryMB},
        {"graphicsMemoryMB", GraphicsMemoryMB},
        {"deviceType", DeviceTypeName(Type)},
        {"processorType", ProcessorType},
        {"processorFrequencyMHz", ProcessorFrequencyMHz},
        {"processorCount", ProcessorCount},
        {"installerName", InstallerName},
        {"internetReachability", NetworkReachabilityName(InternetReachability)},
        {"deviceUniqueIdentifier", DeviceUniqueIdentifier},
        {"advertisingId", AdvertisingId},
        {"applicationIdentifier", ApplicationIdentifier},
        {"version", Version},
        {"supportedTextureFormats", SupportedTextureFormats},
    };
}

}  // namespace host
