#pragma once
// Line numbers of the values in a JSON text, by JSON pointer ("/objects/0/components/1/Speed"),
// so content errors can name the line a level designer has to fix.

#include <string>
#include <string_view>
#include <unordered_map>

namespace host {

class JsonLines {
public:
    explicit JsonLines(std::string_view text);
    // The line (1-based) of the value at the pointer, or of its nearest enclosing value; 0 if none.
    int LineOf(std::string pointer) const;
    // The line of a byte offset (for parse errors).
    static int LineAtOffset(std::string_view text, std::size_t offset);

private:
    std::unordered_map<std::string, int> lines;
};

}  // namespace host
