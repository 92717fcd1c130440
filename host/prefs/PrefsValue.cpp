/*
 * Converts preference types to their names and back, and values to text. Parsing compares against
 * PrefsTypeName, so each name is spelled in one place.
 */
#include "host/prefs/PrefsValue.h"

#include <charconv>

namespace host {

const char* PrefsTypeName(PrefsType type) {
    switch (type) {
        case PrefsType::Int: return "int";
        case PrefsType::Float: return "float";
        case PrefsType::String: return "string";
    }
    return "?";
}

std::optional<PrefsType> ParsePrefsType(std::string_view name) {
    for (PrefsType type : {PrefsType::Int, PrefsType::Float, PrefsType::String}) {
        if (name == PrefsTypeName(type)) return type;
    }
    return std::nullopt;
}

std::string FormatPrefsValue(const PrefsValue& value) {
    // Text comes back without quotes, so the string "1" and the integer 1 look alike.
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    char buffer[64];
    std::to_chars_result result;
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        result = std::to_chars(buffer, buffer + sizeof buffer, *number);
    } else {
        result = std::to_chars(buffer, buffer + sizeof buffer, std::get<float>(value));
    }
    // to_chars writes no closing NUL; result.ptr marks the end.
    return std::string(buffer, result.ptr);
}

}  // namespace host
