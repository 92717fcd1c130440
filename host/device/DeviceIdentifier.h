#pragma once
// The device identifier: a random UUID made the first time a data directory is used and kept
// in it, so the same installation reports the same identifier on every launch.

#include <filesystem>
#include <string>

namespace host {

constexpr const char* DEVICE_IDENTIFIER_FILE = "device-id";

// Reads <dataDir>/device-id, creating it when absent or empty. When it cannot be stored the
// new identifier is still returned (valid for this run only) and the failure is logged.
std::string LoadOrCreateDeviceIdentifier(const std::filesystem::path& dataDir);

// A version 4 UUID in lower-case hex, e.g. "1b4e28ba-2fa1-41d2-883f-0016d3cca427".
std::string NewUuid();

}  // namespace host
