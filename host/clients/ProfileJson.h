#pragma once
// Reading the sandbox profiles from the config: every wrong shape is reported with the member's
// path ("sandbox.max.Interstitial.fill: expected a number, found string").

#include <nlohmann/json.hpp>
#include <string>

namespace host::clients::profile {

[[noreturn]] void Wrong(const std::string& where, const char* expected, const nlohmann::json& found);
// The member `key` of `object` (which must be an object), or null when absent or null.
const nlohmann::json* Member(const nlohmann::json& object, const std::string& where, const char* key);

// Each reads `key` into `out` when present and leaves `out` alone otherwise.
void ReadNumber(const nlohmann::json& object, const std::string& where, const char* key, double& out);
// A number from 0 to 1.
void ReadFraction(const nlohmann::json& object, const std::string& where, const char* key, double& out);
// A number of 0 or more (seconds, amounts).
void ReadNonNegative(const nlohmann::json& object, const std::string& where, const char* key, double& out);
void ReadInteger(const nlohmann::json& object, const std::string& where, const char* key, int& out);
void ReadText(const nlohmann::json& object, const std::string& where, const char* key, std::string& out);

}  // namespace host::clients::profile
