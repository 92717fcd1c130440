#pragma once
// Reading sandbox profiles from the config: members by name, each checked for its shape, with
// the member's full path in the message ("sandbox.admob.Interstitial.fill: expected a number,
// found string"). Every reader leaves `out` alone when the member is absent or null.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace host::clients::profile_json {

[[noreturn]] void Wrong(const std::string& where, const char* expected, const nlohmann::json& found);
// The member `key` of `object` (which must be an object), or null when absent or null.
const nlohmann::json* Member(const nlohmann::json& object, const std::string& where, const char* key);

void ReadNumber(const nlohmann::json& object, const std::string& where, const char* key, double& out);
// A number from 0 to 1.
void ReadFraction(const nlohmann::json& object, const std::string& where, const char* key, double& out);
// A number of 0 or more (seconds, amounts).
void ReadNonNegative(const nlohmann::json& object, const std::string& where, const char* key, double& out);
void ReadInteger(const nlohmann::json& object, const std::string& where, const char* key, long long& out);
void ReadInteger(const nlohmann::json& object, const std::string& where, const char* key, int& out);
void ReadBool(const nlohmann::json& object, const std::string& where, const char* key, bool& out);
void ReadText(const nlohmann::json& object, const std::string& where, const char* key, std::string& out);
// A text or a list of texts.
void ReadTexts(const nlohmann::json& object, const std::string& where, const char* key, std::vector<std::string>& out);

}  // namespace host::clients::profile_json
