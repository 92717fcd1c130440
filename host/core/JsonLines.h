#pragma once
// Line numbers of the values in a JSON text, by JSON pointer ("/objects/0/components/1/Speed"),
// so content errors can name the line a level designer has to fix.
//
// Each value is kept once, under its parent and its own key or index, never by its full
// pointer: memory grows with the number of values, not with their depth times their number.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace host {

class JsonLines {
public:
    explicit JsonLines(std::string_view text);
    // The line (1-based) of the value at the pointer, or of its nearest enclosing value; 0 if none.
    int LineOf(std::string_view pointer) const;
    // The line of a byte offset (for parse errors).
    static int LineAtOffset(std::string_view text, std::size_t offset);

private:
    std::vector<int> lines;                       // by value, in text order; the root is 0
    std::unordered_map<std::string, int> values;  // "parent/key" -> value
};

}  // namespace host
