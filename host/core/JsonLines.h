#pragma once
// Line numbers of the values in a JSON text, by JSON pointer ("/objects/0/components/1/Speed"),
// so content errors can name the line a level designer has to fix.
//
// Nothing is stored per value: each look-up scans the text once, keeping only the path it is
// in, so memory stays proportional to the nesting depth however deep or long the text is.
// Reports are rare; a look-up costs one pass over the text.

#include <string>
#include <string_view>

namespace host {

class JsonLines {
public:
    // The text must outlive this object.
    explicit JsonLines(std::string_view text) : text(text) {}
    // The line (1-based) of the value at the pointer, or of its nearest enclosing value; 0 if none.
    int LineOf(std::string_view pointer) const;
    // The line of a byte offset (for parse errors).
    static int LineAtOffset(std::string_view text, std::size_t offset);

private:
    std::string_view text;
};

}  // namespace host
