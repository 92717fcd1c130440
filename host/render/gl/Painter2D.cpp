/*
 * Turns lists of rectangles, images and texts into one flat run of triangles, all reading the same
 * atlas texture, so list order becomes drawing order. Build() walks the items, and what is visible
 * ends in AddQuad() or AddSolidTriangle(); text is first split by WrapLines() into the shared
 * lines vector, which AddTextPass() then places glyph by glyph. Measuring text also rasterises it,
 * so wrapping as well as drawing can overflow the atlas.
 */
#include "host/render/gl/Painter2D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace host::gl {

namespace {

constexpr float DEG = 0.017453292519943295f;

struct RadialShape {
    float pivotX, pivotY;  // fractions of the box, y up
    float startDegrees;    // where the shown part begins; it grows clockwise
    float sweepDegrees;    // at a fill amount of 1
};

// Angles run counterclockwise from the right with y up, so 90 points up, 180 left and -90 down.
RadialShape ShapeOf(DrawList2D::Fill fill) {
    switch (fill) {
        case DrawList2D::Fill::Radial90: return {0, 0, 90, 90};      // round the bottom-left corner, from the top
        case DrawList2D::Fill::Radial180: return {0.5f, 0, 180, 180};  // round the bottom edge, from the left
        default: return {0.5f, 0.5f, -90, 360};                       // round the centre, from the bottom
    }
}

// Perceived brightness, green weighing most: white gives 1, pure red 0.299.
float Luminance(const Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

}  // namespace

// Needs i < s.size(). Each path moves i forward by at least one byte, so the callers' loops end on
// malformed text too.
char32_t NextCodepoint(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    // The lead byte's top bits tell how many bytes follow; a stray continuation byte matches no
    // pattern and gives -1.
    const int extra = (b0 >> 5) == 0x6 ? 1 : (b0 >> 4) == 0xE ? 2 : (b0 >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return U'\uFFFD';
    }
    // Keeps the lead byte's payload bits. For C3 A9, extra is 1, 0xC3 & 0x1F is 3, and (3 << 6) |
    // 0x29 gives U+00E9.
    char32_t cp = b0 & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            // Stops at the byte that broke the sequence, so the next call reads it as a start of
            // its own.
            i += k;
            return U'\uFFFD';
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += extra + 1;
    return cp;
}

void Painter2D::Build(std::span<const DrawList2D* const> lists) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The second attempt must drop the first one's vertices: the reset moves glyphs, so their
        // coordinates no longer match the image.
        vertices.clear();
        for (const DrawList2D* list : lists)
            if (list) AddList(*list);
        if (!atlas.Overflowed()) return;
        // The glyphs of this frame did not all fit beside those of earlier frames.
        atlas.Reset();
    }
}

void Painter2D::AddList(const DrawList2D& list) {
    for (const DrawList2D::Item& item : list.Items()) {
        // Written as !(x > 0) so that NaN is dropped along with zero and negatives.
        if (!(item.color.a > 0)) continue;
        // Text may have an empty box: a width of 0 turns wrapping off, and the position still
        // anchors the lines.
        if (item.kind != DrawList2D::Kind::Text && !(item.w > 0 && item.h > 0)) continue;
        switch (item.kind) {
            case DrawList2D::Kind::Rect:
                AddQuad(item.x, item.y, item.x + item.w, item.y + item.h, atlas.SolidU(), atlas.SolidV(), atlas.SolidU(),
                        atlas.SolidV(), item.color);
                break;
            case DrawList2D::Kind::Image: AddImage(item); break;
            case DrawList2D::Kind::Text: AddText(item); break;
        }
    }
}

void Painter2D::AddQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, const Color& c) {
    // Corners run clockwise on screen from the top left; the two triangles share the diagonal from
    // a to d.
    const Vertex2D a{{x0, y0}, {u0, v0}, c}, b{{x1, y0}, {u1, v0}, c}, d{{x1, y1}, {u1, v1}, c}, e{{x0, y1}, {u0, v1}, c};
    vertices.insert(vertices.end(), {a, b, d, a, d, e});
}

void Painter2D::AddSolidTriangle(Vector2 a, Vector2 b, Vector2 c, const Color& color) {
    const Vector2 uv{atlas.SolidU(), atlas.SolidV()};
    vertices.insert(vertices.end(), {Vertex2D{a, uv, color}, Vertex2D{b, uv, color}, Vertex2D{c, uv, color}});
}

void Painter2D::AddImage(const DrawList2D::Item& item) {
    const float f = item.fillAmount;
    const float u = atlas.SolidU(), v = atlas.SolidV();
    if (f <= 0) return;
    switch (item.fill) {
        case DrawList2D::Fill::Whole: return AddQuad(item.x, item.y, item.x + item.w, item.y + item.h, u, v, u, v, item.color);
        case DrawList2D::Fill::Horizontal:
            return AddQuad(item.x, item.y, item.x + item.w * f, item.y + item.h, u, v, u, v, item.color);
        // Fills from the bottom up while window y grows downward: with h = 100 and f = 0.25 the
        // quad spans 75 to 100 below item.y.
        case DrawList2D::Fill::Vertical:
            return AddQuad(item.x, item.y + item.h * (1 - f), item.x + item.w, item.y + item.h, u, v, u, v, item.color);
        default:
            if (f >= 1) return AddQuad(item.x, item.y, item.x + item.w, item.y + item.h, u, v, u, v, item.color);
            return AddRadial(item);
    }
}

// The shown part of a radially filled image is the box cut by a sector round its pivot: a fan
// from the pivot through where the sector's edges leave the box and the box's corners between.
void Painter2D::AddRadial(const DrawList2D::Item& item) {
    const RadialShape shape = ShapeOf(item.fill);
    const float w = item.w, h = item.h;
    const Vector2 pivot{shape.pivotX * w, shape.pivotY * h};  // box space, y up
    const auto toWindow = [&](Vector2 p) { return Vector2{item.x + p.x, item.y + h - p.y}; };
    const auto exitAt = [&](float degrees) {
        const Vector2 d{std::cos(degrees * DEG), std::sin(degrees * DEG)};
        float t = std::numeric_limits<float>::max();
        // The ray leaves through the nearer of the two walls it faces. A component near zero is
        // skipped, since cos(90 degrees) comes out tiny rather than 0 and would divide into a
        // meaningless distance.
        if (std::abs(d.x) > 1e-6f) t = std::min(t, ((d.x > 0 ? w : 0) - pivot.x) / d.x);
        if (std::abs(d.y) > 1e-6f) t = std::min(t, ((d.y > 0 ? h : 0) - pivot.y) / d.y);
        return pivot + d * t;
    };
    // How far along the sweep (0..1) a direction from the pivot lies.
    const auto share = [&](Vector2 p) {
        // The clockwise turn from the start, brought into 0..360. In a square filled round its
        // centre, the bottom-left corner lies at -135, so -90 + 135 = 45 and its share is 45 / 360
        // = 0.125.
        const float a = std::atan2(p.y - pivot.y, p.x - pivot.x) / DEG;
        float turned = std::fmod(shape.startDegrees - a, 360.0f);
        if (turned < 0) turned += 360;
        return turned / shape.sweepDegrees;
    };
    // Room for the starting edge, up to four corners and the ending edge.
    std::array<std::pair<float, Vector2>, 6> rim;
    std::size_t n = 0;
    rim[n++] = {0.0f, exitAt(shape.startDegrees)};
    for (Vector2 corner : {Vector2{0, 0}, Vector2{w, 0}, Vector2{w, h}, Vector2{0, h}}) {
        // A corner on the pivot, as in Radial90, has no direction to measure.
        if (glm::distance(corner, pivot) < 1e-4f) continue;
        const float s = share(corner);
        if (s > 0 && s < item.fillAmount) rim[n++] = {s, corner};
    }
    // The corners were visited counterclockwise, but the fan needs them in sweep order. The start
    // stays first, outside the sort.
    std::sort(rim.begin() + 1, rim.begin() + n, [](const auto& a, const auto& b) { return a.first < b.first; });
    // Subtracted because the sweep is clockwise. A square half filled round its centre gets the
    // rim bottom, bottom-left, top-left, top: three triangles.
    rim[n++] = {item.fillAmount, exitAt(shape.startDegrees - item.fillAmount * shape.sweepDegrees)};
    const Vector2 centre = toWindow(pivot);
    for (std::size_t k = 0; k + 1 < n; ++k) AddSolidTriangle(centre, toWindow(rim[k].second), toWindow(rim[k + 1].second), item.color);
}

float Painter2D::MeasureLine(std::string_view text, int px) {
    float width = 0;
    for (std::size_t i = 0; i < text.size();) width += atlas.Get(px, NextCodepoint(text, i)).advance;
    return width;
}

void Painter2D::WrapLines(std::string_view text, int px, float width) {
    lines.clear();
    const bool wrap = width > 0;
    std::size_t paragraph = 0;
    while (true) {
        std::size_t end = text.find('\n', paragraph);
        const bool last = end == std::string_view::npos;
        if (last) end = text.size();
        std::size_t lineStart = paragraph, lineEnd = paragraph, i = paragraph;
        while (i < end) {
            const std::size_t wordStart = i;
            while (i < end && text[i] != ' ') ++i;
            // Measures the line with the new word on it. A line's first word is exempt, so one
            // wider than the box stays whole. "aa bb" where only "aa" fits gives [0, 2) and [3,
            // 5).
            if (wrap && lineEnd > lineStart && MeasureLine(text.substr(lineStart, i - lineStart), px) > width) {
                lines.emplace_back(lineStart, lineEnd);
                lineStart = wordStart;
            }
            // Set before the spaces are skipped, so those at a break belong to neither line.
            lineEnd = i;
            while (i < end && text[i] == ' ') ++i;
        }
        if (lineEnd > lineStart && text[lineEnd - 1] == '\r') --lineEnd;
        // An empty paragraph adds its line too, so lines is not empty afterwards and AddTextPass()
        // can take size() - 1.
        lines.emplace_back(lineStart, lineEnd);
        if (last) return;
        paragraph = end + 1;
    }
}

void Painter2D::AddText(const DrawList2D::Item& item) {
    if (item.text.empty()) return;
    const int px = GlyphAtlas::ClampPixels(item.size);
    WrapLines(item.text, px, item.w);
    // Light text gets a soft shadow so it reads over a bright scene as well as a dark one.
    if (Luminance(item.color) > 0.6f) {
        // The shadow moves by at least one pixel and grows with the text: 1 at size 18, 2 at 36.
        // It is added first so the text covers it.
        const float d = std::max(1.0f, std::round(px / 18.0f));
        AddTextPass(item, px, d, d, Color{0, 0, 0, 0.35f * item.color.a});
    }
    AddTextPass(item, px, 0, 0, item.color);
}

void Painter2D::AddTextPass(const DrawList2D::Item& item, int px, float dx, float dy, const Color& color) {
    const std::string_view text = item.text;
    const float skip = atlas.LineSkip(px);
    // Three lines with a skip of 20 and a height of 18 make a block of 58; centred in a box 100
    // high, it starts 21 down.
    const float block = (lines.size() - 1) * skip + atlas.LineHeight(px);
    float top = item.y + (item.h - block) * 0.5f;
    if (item.valign == DrawList2D::VAlign::Top) top = item.y;
    if (item.valign == DrawList2D::VAlign::Bottom) top = item.y + item.h - block;
    for (const auto& [begin, end] : lines) {
        const std::string_view line = text.substr(begin, end - begin);
        float pen = item.x;
        if (item.align != DrawList2D::Align::Left) {
            const float spare = item.w - MeasureLine(line, px);
            pen += item.align == DrawList2D::Align::Center ? spare * 0.5f : spare;
        }
        // Rounded once per line: advances and glyph offsets are whole numbers, so the quads stay
        // on whole pixels.
        pen = std::round(pen + dx);
        const float lineTop = std::round(top + dy);
        for (std::size_t i = 0; i < line.size();) {
            const Glyph& g = atlas.Get(px, NextCodepoint(line, i));
            // Blanks and glyphs that found no room have zero width; they draw nothing but still
            // move the pen.
            if (g.width > 0) {
                const float x0 = pen + g.offsetX, y0 = lineTop + g.offsetY;
                AddQuad(x0, y0, x0 + g.width, y0 + g.height, g.u0, g.v0, g.u1, g.v1, color);
            }
            pen += g.advance;
        }
        top += skip;
    }
}

}  // namespace host::gl
