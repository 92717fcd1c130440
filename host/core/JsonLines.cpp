#include "host/core/JsonLines.h"

#include <vector>

namespace host {

namespace {
std::string EscapePointerToken(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}
}  // namespace

JsonLines::JsonLines(std::string_view text) {
    struct Frame {
        bool isObject;
        std::string base;
        std::string key;
        int index = 0;
        bool expectKey = true;
    };
    std::vector<Frame> stack;
    int line = 1;
    auto currentPointer = [&]() -> std::string {
        if (stack.empty()) return "";
        const Frame& f = stack.back();
        return f.base + "/" + (f.isObject ? EscapePointerToken(f.key) : std::to_string(f.index));
    };
    auto valueStarts = [&] { lines.emplace(currentPointer(), line); };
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
            const bool isKey = !stack.empty() && stack.back().isObject && stack.back().expectKey;
            if (isKey) {
                stack.back().key = s;
                stack.back().expectKey = false;
            } else {
                valueStarts();
            }
            i = j;
            continue;
        }
        if (c == '{' || c == '[') {
            valueStarts();
            const std::string base = currentPointer();
            stack.push_back(Frame{c == '{', base, {}, 0, true});
            continue;
        }
        // A bare value: number, true, false, null.
        valueStarts();
        while (i + 1 < text.size() && text[i + 1] != ',' && text[i + 1] != '}' && text[i + 1] != ']' && text[i + 1] != '\n') ++i;
    }
}

int JsonLines::LineOf(std::string pointer) const {
    while (true) {
        auto it = lines.find(pointer);
        if (it != lines.end()) return it->second;
        const auto slash = pointer.rfind('/');
        if (slash == std::string::npos) return 0;
        pointer.resize(slash);
    }
}

int JsonLines::LineAtOffset(std::string_view text, std::size_t offset) {
    int line = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i)
        if (text[i] == '\n') ++line;
    return line;
}

}  // namespace host
