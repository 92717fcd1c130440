#pragma once
// Flat drawing in window pixels (origin top left, y down), painted after the 3D scene in the
// order it was added: the on-screen controls, the services' overlays and the debug overlay all
// speak it, so a drawing backend paints one list and a test can read what would be on screen.
// Cleared, not rebuilt, each frame: the vectors keep their capacity.
//
// Images are rectangles of which only a part may be shown: `fill` says how the shown part
// grows (from the left, from the bottom, or sweeping clockwise round a corner, the bottom edge
// or the centre) and `fillAmount` how much of it shows.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/math/Math.h"

namespace host {

struct DrawList2D {
    enum class Kind { Rect, Text, Image };
    enum class Align { Left, Center, Right };
    enum class VAlign { Top, Middle, Bottom };
    enum class Fill { Whole, Horizontal, Vertical, Radial90, Radial180, Radial360 };

    struct Item {
        Kind kind = Kind::Rect;
        float x = 0, y = 0, w = 0, h = 0;  // the box, in pixels
        Color color{1, 1, 1, 1};
        // Text: drawn inside the box (vertically centred unless told), wrapped at its width;
        // `size` is the font's pixel height.
        std::string text;
        float size = 16;
        Align align = Align::Left;
        VAlign valign = VAlign::Middle;
        // Image: the part of the box shown.
        Fill fill = Fill::Whole;
        float fillAmount = 1;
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
                 Align align = Align::Left, VAlign valign = VAlign::Middle) {
        Item& item = Next();
        item.kind = Kind::Text;
        item.x = x, item.y = y, item.w = w, item.h = h;
        item.color = color;
        item.text.assign(text);
        item.size = size;
        item.align = align;
        item.valign = valign;
    }
    // `amount` is kept within [0, 1]; not a number shows nothing.
    void AddImage(float x, float y, float w, float h, Color color, Fill fill, float amount) {
        Item& item = Next();
        item.kind = Kind::Image;
        item.x = x, item.y = y, item.w = w, item.h = h;
        item.color = color;
        item.fill = fill;
        item.fillAmount = amount >= 0 ? (amount > 1 ? 1 : amount) : 0;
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
