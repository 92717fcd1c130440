#pragma once
// The one way the program reads a JSON text it was given (content, scripts, config): it never
// throws, and every failure, a syntax error or a number no double can hold ("1e999"), comes
// back with its line and column so the caller can name the place.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace host {

struct JsonParseError {
    std::size_t offset = 0;  // bytes before the offending character
    int line = 1;            // 1-based
    int column = 1;          // 1-based, in bytes
    std::string message;     // what is wrong, without the library's "[json.exception...]" prefix
};

// Parses the whole text into `out`; on failure `out` is null and the error says where.
std::optional<JsonParseError> ParseJson(std::string_view text, nlohmann::json& out);

}  // namespace host
