#include "host/clients/ProfileJson.h"

#include "host/clients/ProfileMembers.h"

#include <cmath>
#include <stdexcept>

namespace host::clients::profile_json {

void Wrong(const std::string& where, const char* expected, const nlohmann::json& found) {
    throw std::invalid_argument(where + ": expected " + expected + ", found " + found.type_name());
}

const nlohmann::json* Member(const nlohmann::json& object, const std::string& where, const char* key) {
    if (!object.is_object()) Wrong(where, "an object", object);
    ProfileMembers::LookedUp(where, key);
    auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

void ReadNumber(const nlohmann::json& object, const std::string& where, const char* key, double& out) {
    const nlohmann::json* value = Member(object, where, key);
    if (!value) return;
    if (!value->is_number() || !std::isfinite(value->get<double>())) Wrong(where + "." + key, "a number", *value);
    out = value->get<double>();
}

void ReadFraction(const nlohmann::json& object, const std::string& where, const char* key, double& out) {
    double v = out;
    ReadNumber(object, where, key, v);
    if (v < 0 || v > 1)
        throw std::invalid_argument(where + "." + key + ": expected a number from 0 to 1, found " + std::to_string(v));
    out = v;
}

void ReadNonNegative(const nlohmann::json& object, const std::string& where, const char* key, double& out) {
    double v = out;
    ReadNumber(object, where, key, v);
    if (v < 0) throw std::invalid_argument(where + "." + key + ": expected 0 or more, found " + std::to_string(v));
    out = v;
}

void ReadInteger(const nlohmann::json& object, const std::string& where, const char* key, long long& out) {
    const nlohmann::json* value = Member(object, where, key);
    if (!value) return;
    if (!value->is_number_integer()) Wrong(where + "." + key, "an integer", *value);
    out = value->get<long long>();
}

void ReadInteger(const nlohmann::json& object, const std::string& where, const char* key, int& out) {
    long long wide = out;
    ReadInteger(object, where, key, wide);
    out = static_cast<int>(wide);
}

void ReadBool(const nlohmann::json& object, const std::string& where, const char* key, bool& out) {
    const nlohmann::json* value = Member(object, where, key);
    if (!value) return;
    if (!value->is_boolean()) Wrong(where + "." + key, "true or false", *value);
    out = value->get<bool>();
}

void ReadText(const nlohmann::json& object, const std::string& where, const char* key, std::string& out) {
    const nlohmann::json* value = Member(object, where, key);
    if (!value) return;
    if (!value->is_string()) Wrong(where + "." + key, "a text", *value);
    out = value->get<std::string>();
}

void ReadTexts(const nlohmann::json& object, const std::string& where, const char* key, std::vector<std::string>& out) {
    const nlohmann::json* value = Member(object, where, key);
    if (!value) return;
    std::string at = where + "." + key;
    out.clear();
    if (value->is_string()) {
        out.push_back(value->get<std::string>());
        return;
    }
    if (!value->is_array()) Wrong(at, "a text or a list of texts", *value);
    for (std::size_t i = 0; i < value->size(); ++i) {
        const auto& item = (*value)[i];
        if (!item.is_string()) Wrong(at + "[" + std::to_string(i) + "]", "a text", item);
        out.push_back(item.get<std::string>());
    }
}

}  // namespace host::clients::profile_json
