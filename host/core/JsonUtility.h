#pragma once
// Maps a JSON text into a record with named fields (a struct with a Fields method).
// An empty text yields no record; a member the text lacks stays as the record has it (use
// std::optional for "absent"); members the record does not list are ignored; a text that is
// not JSON, or a member of the wrong type, is reported (in `error`, and to the log) and is not
// fatal.

#include <optional>
#include <string>
#include <string_view>

#include "host/core/Fields.h"

namespace host {

class JsonUtility {
public:
    template <class T>
    static std::optional<T> FromJson(std::string_view text, std::string* error = nullptr) {
        T record{};
        if (!Map(text, MakeFieldRef(record), error)) return std::nullopt;
        return record;
    }

private:
    // False when no record results (empty text, not JSON, not an object).
    static bool Map(std::string_view text, const FieldRef& record, std::string* error);
};

}  // namespace host
