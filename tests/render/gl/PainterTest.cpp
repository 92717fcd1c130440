// The 2D lists as triangles, checked without a window: the part of an image a radial fill
// shows, text broken into lines, UTF-8, and glyphs kept between frames (and room made when the
// atlas is full).

#include <gtest/gtest.h>

#include <cmath>

#include "host/render/gl/GlyphAtlas.h"
#include "host/render/gl/Painter2D.h"

namespace host::gl {
namespace {

// Both atlases in these tests load the font from this system path, so the machine that runs them
// needs DejaVu Sans installed there.
const char* FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class PainterTest : public ::testing::Test {
protected:
    // Build() takes a span of list pointers. The one-element array is a member, not a local, so
    // the returned span still points at live storage after this call ends.
    std::span<const DrawList2D* const> Lists() {
        lists[0] = &list;
        return lists;
    }
    // Rebuilds the triangles from whatever the list holds now. The vertices belong to the painter,
    // so a later call replaces what an earlier reference shows; tests that compare two frames copy
    // the size first.
    const std::vector<Vertex2D>& Paint() {
        painter.Build(Lists());
        return painter.Vertices();
    }
    // The area the triangles cover (they never overlap).
    static float Area(const std::vector<Vertex2D>& v) {
        float a = 0;
        // Three vertices make one triangle. Testing i + 2 keeps the loop inside the vector, and an
        // empty one gives an area of 0.
        for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
            const Vector2 p = v[i].position, q = v[i + 1].position, r = v[i + 2].position;
            // Half the cross product of two edges, made positive so that the winding order does
            // not matter. With corners (0,0), (10,0) and (0,10) it is 0.5 * |10 * 10 - 0 * 0| =
            // 50.
            a += 0.5f * std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y));
        }
        return a;
    }
    // How many distinct line tops the glyph quads sit on (a quad's first vertex is its top left).
    static int Rows(const std::vector<Vertex2D>& v, float skip) {
        // The extremes start far outside any position, so the first quad replaces both.
        float lo = 1e9f, hi = -1e9f;
        for (std::size_t i = 0; i < v.size(); i += 6) lo = std::min(lo, v[i].position.y), hi = std::max(hi, v[i].position.y);
        // Counts rows by the distance between the highest and the lowest top: with a skip of 24
        // and tops from 0 to 48 the answer is 1 + 2 = 3. Rounding absorbs the small differences
        // between tall and low letters of one line, as long as they add up to less than half a
        // skip.
        return v.empty() ? 0 : 1 + static_cast<int>(std::lround((hi - lo) / skip));
    }

    // Declared before the painter, which is constructed from it: members are initialised in this
    // order and destroyed in reverse.
    GlyphAtlas atlas{FONT};
    Painter2D painter{atlas};
    DrawList2D list;
    std::array<const DrawList2D*, 1> lists{};
};

struct RadialCase {
    const char* name;
    DrawList2D::Fill fill;
    float w, h, amount, share;
};

class RadialFill : public PainterTest, public ::testing::WithParamInterface<RadialCase> {};

TEST_P(RadialFill, CoversItsShareOfTheBox) {
    const RadialCase& c = GetParam();
    list.AddImage(10, 20, c.w, c.h, {1, 1, 1, 1}, c.fill, c.amount);
    const auto& v = Paint();
    // Half a square pixel of slack, against 10000 or 20000 for the whole box, covers float
    // rounding only.
    EXPECT_NEAR(Area(v), c.share * c.w * c.h, 0.5f);
    // The area alone would accept triangles of the right size in the wrong place, so each vertex
    // must also lie in the box that starts at (10, 20).
    for (const Vertex2D& p : v) {
        EXPECT_GE(p.position.x, 10 - 1e-3f);
        EXPECT_LE(p.position.x, 10 + c.w + 1e-3f);
        EXPECT_GE(p.position.y, 20 - 1e-3f);
        EXPECT_LE(p.position.y, 20 + c.h + 1e-3f);
    }
}

// The partial amounts stop the sweep at a corner or at the middle of a side, where the share of
// the angle equals the share of the area. A quarter of Radial180 in the 200 x 100 box is 45
// degrees, a triangle of 100 * 100 / 2 = 5000 out of 20000. At 22.5 degrees the two shares would
// differ, so a new case needs its own worked share.
INSTANTIATE_TEST_SUITE_P(
    Cases, RadialFill,
    ::testing::Values(RadialCase{"Full360", DrawList2D::Fill::Radial360, 100, 100, 1, 1},
                      RadialCase{"Eighth360", DrawList2D::Fill::Radial360, 100, 100, 0.125f, 0.125f},
                      RadialCase{"ThreeEighths360", DrawList2D::Fill::Radial360, 100, 100, 0.375f, 0.375f},
                      RadialCase{"Half360", DrawList2D::Fill::Radial360, 100, 100, 0.5f, 0.5f},
                      RadialCase{"ThreeQuarters360", DrawList2D::Fill::Radial360, 100, 100, 0.75f, 0.75f},
                      RadialCase{"Quarter180", DrawList2D::Fill::Radial180, 200, 100, 0.25f, 0.25f},
                      RadialCase{"ThreeQuarters180", DrawList2D::Fill::Radial180, 200, 100, 0.75f, 0.75f},
                      RadialCase{"Half90", DrawList2D::Fill::Radial90, 100, 100, 0.5f, 0.5f},
                      RadialCase{"Nothing", DrawList2D::Fill::Radial90, 100, 100, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PainterTest, TextBreaksAtWordsThatWouldLeaveTheBox) {
    const float skip = atlas.LineSkip(20);
    list.AddText("Drag to aim and lift to throw", 0, 0, 2000, 100, 20, {0, 0, 0, 1});
    EXPECT_EQ(Rows(Paint(), skip), 1);
    // Without this the unwrapped text would stay in the list and be counted with the wrapped one.
    list.Clear();
    list.AddText("Drag to aim and lift to throw", 0, 0, 120, 100, 20, {0, 0, 0, 1});
    const auto& wrapped = Paint();
    EXPECT_GE(Rows(wrapped, skip), 3);
    for (const Vertex2D& v : wrapped) EXPECT_LE(v.position.x, 120.5f) << "every word fits the width";
    list.Clear();
    list.AddText("One\nTwo", 0, 0, 2000, 100, 20, {0, 0, 0, 1});
    EXPECT_EQ(Rows(Paint(), skip), 2) << "a line break always breaks";
}

TEST_F(PainterTest, GlyphsAreRasterisedOnceAndKept) {
    list.AddText("Level 3", 0, 0, 300, 40, 24, {0, 0, 0, 1});
    // Kept as a number, because the next Paint() rebuilds the vertices.
    const std::size_t drawn = Paint().size();
    // Taking the dirty part also resets it, so the check after the second Paint() sees only what
    // that frame added to the atlas.
    EXPECT_FALSE(atlas.TakeDirty().empty());
    EXPECT_EQ(Paint().size(), drawn);
    EXPECT_TRUE(atlas.TakeDirty().empty()) << "the second frame found every glyph";
}

TEST_F(PainterTest, AFullAtlasMakesRoomForTheFrameOnScreen) {
    // Big glyphs of many letters fill the image over a few frames...
    for (char32_t first = 'A'; first <= 'z'; first += 8) {
        list.Clear();
        std::string letters;
        // Eight letters a frame, the frames starting at A, I, Q, Y, a, i, q and y.
        for (char32_t c = first; c < first + 8; ++c) letters += static_cast<char>(c);
        list.AddText(letters, 0, 0, 4000, 300, 250, {0, 0, 0, 1});
        Paint();
    }
    // ... then a frame whose text did not fit is drawn whole all the same.
    list.Clear();
    list.AddText("Continue?", 0, 0, 4000, 300, 240, {0, 0, 0, 1});
    const std::size_t drawn = Paint().size();
    // A painter with an empty atlas draws the same list, giving the vertex count that a frame has
    // when nothing had to be thrown out.
    GlyphAtlas freshAtlas{FONT};
    Painter2D fresh{freshAtlas};
    fresh.Build(Lists());
    EXPECT_EQ(drawn, fresh.Vertices().size());
    // Fixes the number itself, since two painters leaving out the same glyph would still agree: 9
    // glyphs of 6 vertices are 54.
    EXPECT_EQ(drawn, 6u * 9) << "nine glyphs, none left out";
}

struct Utf8Case {
    const char* name;
    std::string text;
    std::u32string expected;
};

class Utf8 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8, ReadsCodepoints) {
    std::u32string read;
    const std::string& s = GetParam().text;
    // The loop has no step of its own: NextCodepoint() moves i past the bytes it read, and must do
    // so on broken input too or the loop would not end.
    for (std::size_t i = 0; i < s.size();) read += NextCodepoint(s, i);
    EXPECT_EQ(read, GetParam().expected);
}

// A broken sequence costs one replacement character for each byte that cannot be used, and reading
// resumes at the very next byte. So E2 82 without its third byte gives two of them, while C3
// followed by Z gives one and keeps the Z. In the whole sequence E2 82 AC the payload bits 2, 02
// and 2C join into 20AC.
INSTANTIATE_TEST_SUITE_P(Cases, Utf8,
                         ::testing::Values(Utf8Case{"Ascii", "Go!", U"Go!"},
                                           Utf8Case{"TwoBytes", "Caf\xC3\xA9", U"Caf\u00E9"},
                                           Utf8Case{"ThreeBytes", "\xE2\x82\xAC", U"\u20AC"},
                                           Utf8Case{"FourBytes", "\xF0\x9F\x8E\xAF", U"\U0001F3AF"},
                                           Utf8Case{"CutShort", "A\xE2\x82", U"A\uFFFD\uFFFD"},
                                           Utf8Case{"StrayContinuation", "\x80Z", U"\uFFFDZ"},
                                           Utf8Case{"BrokenInside", "\xC3Z", U"\uFFFDZ"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace host::gl
