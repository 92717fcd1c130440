#pragma once
// A stored preference: one value of one of three types.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace host {

enum class PrefsType { Int, Float, String };

// The variant's index follows PrefsType.
using PrefsValue = std::variant<std::int32_t, float, std::string>;

inline PrefsType TypeOf(const PrefsValue& value) { return static_cast<PrefsType>(value.index()); }

// "int", "float", "string": the names the command line and the trace use.
const char* PrefsTypeName(PrefsType type);
std::optional<PrefsType> ParsePrefsType(std::string_view name);

// Shortest text that reads back as the same value (floats: 0.1f prints "0.1").
std::string FormatPrefsValue(const PrefsValue& value);

}  // namespace host
