/*
 * Finds the line on which the value named by a JSON pointer starts. The pointer is split into
 * tokens, then the text is scanned with a stack of open objects and arrays, and each value that
 * starts is checked against the token for its depth. A full match returns at once; otherwise the
 * deepest partial match is the answer. The scan does not validate the text.
 */
#include "host/core/JsonLines.h"

#include <vector>

namespace host {

namespace {

// The tokens of a JSON pointer, unescaped ("~1" is '/', "~0" is '~').
std::vector<std::string> Tokens(std::string_view pointer) {
    // An empty pointer gives no tokens and so names the root, while "/" gives one empty token, a
    // member with an empty name.
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < pointer.size()) {
        if (pointer[i] != '/') return out;  // not a pointer: only the root matches
        std::string token;
        for (++i; i < pointer.size() && pointer[i] != '/'; ++i) {
            if (pointer[i] == '~' && i + 1 < pointer.size()) {
                token += pointer[i + 1] == '1' ? '/' : '~';
                ++i;
            } else {
                token += pointer[i];
            }
        }
        out.push_back(std::move(token));
    }
    return out;
}

}  // namespace

int JsonLines::LineOf(std::string_view pointer) const {
    const std::vector<std::string> target = Tokens(pointer);
    // One frame per open object or array. `onPath`: the frame itself lies on the target's path.
    struct Frame {
        bool isObject;
        bool onPath;
        std::string key;
        std::size_t index = 0;
        bool expectKey = true;
    };
    std::vector<Frame> stack;
    int line = 1;
    int best = 0;
    std::size_t bestDepth = 0;
    // Whether the value starting now lies on the target's path (at the depth of the stack).
    auto onPath = [&]() {
        if (stack.empty()) return true;
        const Frame& f = stack.back();
        const std::size_t depth = stack.size();
        if (!f.onPath || depth > target.size()) return false;
        // Inside n open containers the n-th token decides. For "/objects/0/Speed" the root object
        // compares its key with "objects", the array its index with "0", and the element its key
        // with "Speed".
        const std::string& want = target[depth - 1];
        return f.isObject ? f.key == want : want == std::to_string(f.index);
    };
    auto valueStarts = [&]() {
        const bool on = onPath();
        if (on && (best == 0 || stack.size() >= bestDepth)) {
            best = line;
            bestDepth = stack.size();
        }
        return on;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') { ++line; continue; }
        if (c == ' ' || c == '\t' || c == '\r' || c == ':') continue;
        if (c == ',') {
            if (!stack.empty()) {
                if (stack.back().isObject) stack.back().expectKey = true;
                else ++stack.back().index;
            }
            continue;
        }
        if (c == '}' || c == ']') {
            if (!stack.empty()) stack.pop_back();
            continue;
        }
        if (c == '"') {
            std::string s;
            std::size_t j = i + 1;
            for (; j < text.size() && text[j] != '"'; ++j) {
                // The backslash is dropped and the next character taken as it stands, so an
                // escaped quote does not end the string.
                if (text[j] == '\\' && j + 1 < text.size()) { s += text[++j]; continue; }
                if (text[j] == '\n') ++line;
                s += text[j];
            }
            // A key only updates its frame; it is not a value and cannot become the answer.
            const bool isKey = !stack.empty() && stack.back().isObject && stack.back().expectKey;
            if (isKey) {
                stack.back().key = std::move(s);
                stack.back().expectKey = false;
            } else if (valueStarts() && stack.size() == target.size()) {
                return line;
            }
            i = j;
            continue;
        }
        if (c == '{' || c == '[') {
            const bool on = valueStarts();
            if (on && stack.size() == target.size()) return line;
            stack.push_back(Frame{c == '{', on, {}, 0, true});
            continue;
        }
        // A bare value: number, true, false, null.
        if (valueStarts() && stack.size() == target.size()) return line;
        while (i + 1 < text.size() && text[i + 1] != ',' && text[i + 1] != '}' && text[i + 1] != ']' && text[i + 1] != '\n') ++i;
    }
    // For "/a/5" where "a" has two elements, this is the line of "a".
    return best;
}

int JsonLines::LineAtOffset(std::string_view text, std::size_t offset) {
    int line = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i)
        if (text[i] == '\n') ++line;
    return line;
}

}  // namespace host
