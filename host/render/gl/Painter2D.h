#pragma once
// The flat 2D lists as textured, coloured triangles in window pixels: rectangles and images
// read the atlas's solid corner, text its glyphs. Rebuilt each frame into a vector that keeps
// its capacity. Kept apart from the GL calls so layout can be checked without a window.

#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "host/math/Math.h"
#include "host/render/DrawList2D.h"
#include "host/render/gl/GlyphAtlas.h"

namespace host::gl {

struct Vertex2D {
    Vector2 position;  // window pixels, y down
    Vector2 uv;
    Color color;
};

class Painter2D {
public:
    explicit Painter2D(GlyphAtlas& atlas) : atlas(atlas) {}

    // Every item of every list, in order. Starts again with an empty atlas when the texts on
    // screen did not fit in it.
    void Build(std::span<const DrawList2D* const> lists);
    const std::vector<Vertex2D>& Vertices() const { return vertices; }

    // The width of one line of text at a font size, in pixels.
    float MeasureLine(std::string_view text, int pixels);

private:
    void AddList(const DrawList2D& list);
    void AddQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, const Color& c);
    void AddSolidTriangle(Vector2 a, Vector2 b, Vector2 c, const Color& color);
    void AddImage(const DrawList2D::Item& item);
    void AddRadial(const DrawList2D::Item& item);
    void AddText(const DrawList2D::Item& item);
    void AddTextPass(const DrawList2D::Item& item, int pixels, float dx, float dy, const Color& color);
    // Splits the text into the lines it shows in its box: at line breaks, and between words
    // where a line would grow wider than the box.
    void WrapLines(std::string_view text, int pixels, float width);

    GlyphAtlas& atlas;
    std::vector<Vertex2D> vertices;
    std::vector<std::pair<std::size_t, std::size_t>> lines;  // [begin, end) of each shown line
};

// The next code point of UTF-8 text from `at` (moved past it); a broken sequence reads as U+FFFD.
char32_t NextCodepoint(std::string_view text, std::size_t& at);

}  // namespace host::gl
