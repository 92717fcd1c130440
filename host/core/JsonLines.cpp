#include "host/core/JsonLines.h"

namespace host {

namespace {

std::string ChildKey(int parent, std::string_view token) {
    std::string key = std::to_string(parent);
    key += '/';
    key += token;
    return key;
}

}  // namespace

JsonLines::JsonLines(std::string_view text) {
    // One frame per open object or array: the value it is, and the key or index inside it.
    struct Frame {
        int value;
        bool isObject;
        std::string key;
        std::size_t index = 0;
        bool expectKey = true;
    };
    std::vector<Frame> stack;
    int line = 1;
    auto valueStarts = [&]() {
        const int id = static_cast<int>(lines.size());
        lines.push_back(line);
        if (!stack.empty()) {
            const Frame& f = stack.back();
            values.emplace(f.isObject ? ChildKey(f.value, f.key) : ChildKey(f.value, std::to_string(f.index)), id);
        }
        return id;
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
                if (text[j] == '\\' && j + 1 < text.size()) { s += text[++j]; continue; }
                if (text[j] == '\n') ++line;
                s += text[j];
            }
            if (!stack.empty() && stack.back().isObject && stack.back().expectKey) {
                stack.back().key = std::move(s);
                stack.back().expectKey = false;
            } else {
                valueStarts();
            }
            i = j;
            continue;
        }
        if (c == '{' || c == '[') {
            const int id = valueStarts();
            stack.push_back(Frame{id, c == '{', {}, 0, true});
            continue;
        }
        // A bare value: number, true, false, null.
        valueStarts();
        while (i + 1 < text.size() && text[i + 1] != ',' && text[i + 1] != '}' && text[i + 1] != ']' && text[i + 1] != '\n') ++i;
    }
}

int JsonLines::LineOf(std::string_view pointer) const {
    if (lines.empty()) return 0;
    int value = 0;
    std::size_t i = 0;
    while (i < pointer.size() && pointer[i] == '/') {
        // The next token, unescaped ("~1" is '/', "~0" is '~').
        std::string token;
        for (++i; i < pointer.size() && pointer[i] != '/'; ++i) {
            if (pointer[i] == '~' && i + 1 < pointer.size()) {
                token += pointer[i + 1] == '1' ? '/' : '~';
                ++i;
            } else {
                token += pointer[i];
            }
        }
        const auto it = values.find(ChildKey(value, token));
        if (it == values.end()) break;  // the nearest enclosing value
        value = it->second;
    }
    return lines[static_cast<std::size_t>(value)];
}

int JsonLines::LineAtOffset(std::string_view text, std::size_t offset) {
    int line = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i)
        if (text[i] == '\n') ++line;
    return line;
}

}  // namespace host
