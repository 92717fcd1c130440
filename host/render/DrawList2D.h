#pragma once
// Flat drawing in window pixels (origin top left, y down), painted after the 3D scene in the
// order it was added: the on-screen controls, the services' overlays and the debug overlay all
// speak it, so a drawing backend paints one list and a test can read what would be on screen.
// Cleared, not rebuilt, each frame: the vectors keep their capacity.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/math/Math.h"

namespace host {

struct DrawList2D {
    enum class Kind { Rect, Text };
    enum class Align { Left, Center, Right };

    struct Item {
        Kind kind = Kind::Rect;
        float x = 0, y = 0, w = 0, h = 0;  // the box, in pixels
        Color color{1, 1, 1, 1};
        // Text: drawn inside the box, vertically centred; `size` is the font's pixel height.
        std::string text;
        float size = 16;
        Align align = Align::Left;
    };

    // What this frame holds, in painting order.
    std::span<const Item> Items() const { return {items.data(), used}; }
    void Clear() { used = 0; }
    void AddRect(float x, float y, float w, float h, Color color) {
        Item& item = Next();
        item.kind = Kind::Rect;
        item.x = x, item.y = y, item.w = w, item.h = h;
        item.color = color;
    }
    void AddText(std::string_view text, float x, float y, float w, float h, float size, Color color,
                 Align align = Align::Left) {
        Item& item = Next();
        item.kind = Kind::Text;
        item.x = x, item.y = y, item.w = w, item.h = h;
        item.color = color;
        item.text.assign(text);
        item.size = size;
        item.align = align;
    }

private:
    // Reuses the slot (and its string's buffer) left from an earlier frame when there is one.
    Item& Next() {
        if (used < items.size()) return items[used++];
        ++used;
        return items.emplace_back();
    }
    std::vector<Item> items;
    std::size_t used = 0;
};

}  // namespace host
