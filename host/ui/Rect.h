#pragma once
// A rectangle in screen pixels: x and y are its bottom-left corner (the screen's origin is its
// bottom-left corner, y up), width and height its size.

#include "host/core/Fields.h"
#include "host/math/Math.h"

namespace host {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Left and bottom edges inside, right and top edges outside, so neighbouring rectangles
    // never both hold a point.
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }

    void Fields(FieldVisitor& v) {
        v("x", x);
        v("y", y);
        v("width", width);
        v("height", height);
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace host
