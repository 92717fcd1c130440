// The OpenGL backend's pictures: meshes where the camera and its field of view put them, lit
// flat, decals on walls, lines coloured along their path, particles, the 2D lists over the
// scene (rectangles, images with fill amounts, text), reading the frame back, and what it says
// when it cannot draw.

#include <gtest/gtest.h>

#include <stdexcept>

#include "host/render/LineRenderer.h"
#include "host/render/ParticleSystem.h"
#include "tests/render/gl/GlSceneFixture.h"

namespace gltest {
namespace {

using host::Color;
using host::DrawList2D;
using host::PrimitiveMesh;
using host::Vector3;

// The strong channel is at least four times the others, and light that scales all channels alike
// keeps that ratio, so a shaded face still passes Reddish, Greenish or Bluish while its strong
// channel stays above 0.35. Grey and white have equal channels and pass none of them.
constexpr Color RED{0.9f, 0.1f, 0.1f, 1};
constexpr Color GREEN{0.1f, 0.8f, 0.2f, 1};
constexpr Color BLUE{0.1f, 0.2f, 0.9f, 1};
constexpr Color GREY{0.6f, 0.6f, 0.6f, 1};
constexpr Color WHITE{1, 1, 1, 1};

using MeshPictures = GlScene;

TEST_F(MeshPictures, ARedCubeFillsTheCentreAndNothingElse) {
    Shape("Cube", PrimitiveMesh::Cube, {0, 0, 0}, {2, 2, 2}, RED);
    const Pixels p = Draw();
    ASSERT_EQ(p.width, WIDTH);
    ASSERT_EQ(p.height, HEIGHT);
    EXPECT_TRUE(Reddish(p.At(WIDTH / 2, HEIGHT / 2)));
    // Seen from ten units with a 60 degree view, its front face reaches 46 pixels out.
    for (auto [dx, dy] : {std::pair{-38, 0}, {38, 0}, {0, -38}, {0, 38}})
        EXPECT_TRUE(Reddish(p.At(WIDTH / 2 + dx, HEIGHT / 2 + dy))) << dx << "," << dy;
    for (auto [x, y] : {std::pair{5, HEIGHT / 2}, {WIDTH - 5, HEIGHT / 2}, {WIDTH / 2, 60}, {WIDTH / 2, HEIGHT - 60}})
        EXPECT_FALSE(Reddish(p.At(x, y))) << x << "," << y;
}

// The picture is 480 high, so a length at distance d covers 240 / tan(degrees / 2) / d pixels per
// unit. The cube's front face is 9 units from the camera and reaches 1 unit from the centre.
struct FovCase {
    float degrees;
    int inside, outside;  // pixels right of the centre that show the cube, and that do not
};

class FieldOfView : public GlScene, public ::testing::WithParamInterface<FovCase> {};

TEST_P(FieldOfView, NarrowsOrWidensTheView) {
    camera->SetFieldOfView(GetParam().degrees);
    Shape("Cube", PrimitiveMesh::Cube, {0, 0, 0}, {2, 2, 2}, RED);
    const Pixels p = Draw();
    EXPECT_TRUE(Reddish(p.At(WIDTH / 2 + GetParam().inside, HEIGHT / 2)));
    EXPECT_FALSE(Reddish(p.At(WIDTH / 2 + GetParam().outside, HEIGHT / 2)));
    EXPECT_TRUE(Reddish(p.At(WIDTH / 2, HEIGHT / 2 - GetParam().inside)));
    EXPECT_FALSE(Reddish(p.At(WIDTH / 2, HEIGHT / 2 - GetParam().outside)));
}

// The edge falls at about 46 pixels for 60 degrees, 99 for 30 and 27 for 90. Each pair of sample
// points straddles it with a few pixels to spare.
INSTANTIATE_TEST_SUITE_P(Cases, FieldOfView,
                         ::testing::Values(FovCase{60, 40, 54}, FovCase{30, 92, 108}, FovCase{90, 22, 32}));

TEST_F(MeshPictures, EachPrimitiveShowsItsOwnOutline) {
    // A sphere leaves the corners of its bounding square empty; a cube does not.
    Shape("Ball", PrimitiveMesh::Sphere, {-2, 0, 0}, {2, 2, 2}, RED);
    Shape("Box", PrimitiveMesh::Cube, {2, 0, 0}, {2, 2, 2}, RED);
    const Pixels p = Draw();
    // The box's front face is 9 units away and centred 2 units to the side, which is 2 * 46 = 92
    // pixels. It reaches 46 pixels from there, so a point 36 out and 36 up is still on it, while
    // the same point is outside the ball's round outline.
    const int ball = WIDTH / 2 - 92, box = WIDTH / 2 + 92, y = HEIGHT / 2;
    EXPECT_TRUE(Reddish(p.At(ball, y)));
    EXPECT_TRUE(Reddish(p.At(box, y)));
    EXPECT_FALSE(Reddish(p.At(ball - 36, y - 36))) << "a corner of the ball's square";
    EXPECT_TRUE(Reddish(p.At(box - 36, y - 36))) << "a corner of the box";
}

TEST_F(MeshPictures, FacesTurnedDifferentlyReadApart) {
    auto& cube = Shape("Cube", PrimitiveMesh::Cube, {0, 0, 0}, {3, 3, 3}, GREY);
    cube.transform().SetEulerAngles({25, 45, 0});
    const Pixels p = Draw();
    // The two side faces meet down the middle; the top face is above them.
    const Color left = p.At(WIDTH / 2 - 25, HEIGHT / 2 + 20), right = p.At(WIDTH / 2 + 25, HEIGHT / 2 + 20);
    const Color top = p.At(WIDTH / 2, HEIGHT / 2 - 55);
    EXPECT_GT(std::abs(left.r - right.r), 0.05f);
    EXPECT_GT(std::abs(top.r - left.r) + std::abs(top.r - right.r), 0.1f);
    for (const Color& c : {left, right, top}) {
        // The material is grey, so a coloured light would pull red and green apart.
        EXPECT_NEAR(c.r, c.g, 0.02f) << "light keeps the material's hue";
        EXPECT_GT(c.r, 0.25f) << "no face goes dark";
    }
}

// Both pictures come from the same backend and the same renderer, so a material remembered from
// the first draw would show up as green in the second.
TEST_F(MeshPictures, ADeathSkinShowsTheNewMaterial) {
    auto& body = Shape("Enemy", PrimitiveMesh::Capsule, {0, 0, 0}, {2, 2, 2}, GREEN);
    EXPECT_TRUE(Greenish(Draw().At(WIDTH / 2, HEIGHT / 2)));
    body.SetSharedMaterial(Material(BLUE));
    EXPECT_TRUE(Bluish(Draw().At(WIDTH / 2, HEIGHT / 2)));
}

// The ball lies wholly within the box. If the near faces were dropped instead of the far ones, the
// ball would be in front of what remained and the centre would turn green.
TEST_F(MeshPictures, AShapeInsideABoxIsHiddenByIt) {
    Shape("Box", PrimitiveMesh::Cube, {0, 0, 0}, {4, 4, 4}, RED);
    Shape("Inside", PrimitiveMesh::Sphere, {0, 0, 0}, {2, 2, 2}, GREEN);
    const Pixels p = Draw();
    EXPECT_TRUE(Reddish(p.At(WIDTH / 2, HEIGHT / 2))) << "the faces towards the camera are drawn, not those behind";
}

// The crack and the wall's face share one plane, so without something to favour the decal,
// rounding in the depth values would let the wall show through in patches. The test counts pixels
// matching the centre one, and a single wall pixel in the 30 by 30 square makes the count fall
// short of 900.
TEST_F(MeshPictures, ADecalOnAWallShowsWithoutFighting) {
    // A slanted wall far off, where depth is coarse, with a crack laid exactly on its face.
    camera->SetFieldOfView(8);
    auto& wall = Shape("Wall", PrimitiveMesh::Cube, {0, 0, 150}, {30, 30, 2}, GREY);
    wall.transform().SetEulerAngles({0, 50, 0});
    auto& crack = Shape("Crack", PrimitiveMesh::Quad, {0, 0, 0}, {12, 12, 1}, GREEN);
    crack.transform().SetRotation(wall.transform().rotation());
    // The wall is 2 thick, so its face is one unit from its middle, the length of forward().
    crack.transform().SetPosition(wall.transform().position() - wall.transform().forward());  // the face towards us
    const Pixels p = Draw();
    // Every pixel of the crack shows it, none the wall behind.
    EXPECT_EQ(p.Count(WIDTH / 2 - 15, HEIGHT / 2 - 15, WIDTH / 2 + 15, HEIGHT / 2 + 15, p.At(WIDTH / 2, HEIGHT / 2), 0.02f),
              30 * 30);
    EXPECT_TRUE(Greenish(p.At(WIDTH / 2, HEIGHT / 2)));
}

// Drawn as opaque, the glass would leave red near its own 0.1. Red and blue both above 0.2 means
// that the two were mixed.
TEST_F(MeshPictures, SeeThroughMaterialsBlendWithWhatIsBehind) {
    Shape("Back", PrimitiveMesh::Cube, {0, 0, 2}, {3, 3, 1}, RED);
    Shape("Glass", PrimitiveMesh::Cube, {0, 0, 0}, {2, 2, 0.2f}, Color{0.1f, 0.1f, 0.9f, 0.5f});
    const Color c = Draw().At(WIDTH / 2, HEIGHT / 2);
    EXPECT_GT(c.r, 0.2f);
    EXPECT_GT(c.b, 0.2f);
}

TEST_F(MeshPictures, WithoutACameraOnlyTheListsAreDrawn) {
    Shape("Cube", PrimitiveMesh::Cube, {0, 0, 0}, {2, 2, 2}, RED);
    DrawList2D list;
    list.AddRect(0, 0, 40, 40, GREEN);
    const Pixels p = Draw({&list}, false);
    EXPECT_FALSE(Reddish(p.At(WIDTH / 2, HEIGHT / 2)));
    EXPECT_TRUE(Greenish(p.At(20, 20)));
}

using EffectPictures = GlScene;

TEST_F(EffectPictures, ALineShowsItsGradientAlongItsPath) {
    auto& line = h.CreateObject("Aim").AddComponent<host::LineRenderer>();
    line.SetPositionCount(3);
    // The parts are 3 and about 4.24 units long, so the bend is at 0.41 of the length, or at 0.5
    // counted by points. Measured either way, it has well over 0.2 of both red and blue.
    line.SetPositions(std::vector<Vector3>{{-3, -1, 0}, {0, -1, 0}, {3, 2, 0}});
    line.startWidth = line.endWidth = 0.3f;
    line.colorGradient = host::Gradient::TwoColors(RED, BLUE);
    const Pixels p = Draw();
    // Ten units away a unit is 41.6 pixels.
    const auto px = [](float x, float y) { return std::pair{static_cast<int>(WIDTH / 2 + x * 41.6f), static_cast<int>(HEIGHT / 2 - y * 41.6f)}; };
    // The samples must lie on the path itself: on the second part y is x - 1, so x = 2.6 gives y =
    // 1.6. The line is only 0.3 units wide, about 12 pixels, so a sample slightly off would see
    // the background.
    const auto [sx, sy] = px(-2.6f, -1);
    const auto [mx, my] = px(0, -1);
    const auto [ex, ey] = px(2.6f, 1.6f);
    EXPECT_TRUE(Reddish(p.At(sx, sy)));
    const Color middle = p.At(mx, my);
    EXPECT_GT(middle.r, 0.2f) << "the bend is half way: both colours";
    EXPECT_GT(middle.b, 0.2f);
    EXPECT_TRUE(Bluish(p.At(ex, ey)));
    const auto [ox, oy] = px(0, 1);
    EXPECT_FALSE(Reddish(p.At(ox, oy)) || Bluish(p.At(ox, oy))) << "off the path";
}

TEST_F(EffectPictures, ABurstShowsItsParticles) {
    host::Object& o = h.CreateObject("Hit");
    auto& burst = o.AddComponent<host::ParticleSystem>();
    // Without speed the particles stay at the object, so the centre pixel is sure to be covered. A
    // spot 1.5 units across reaches about 31 pixels out, well short of the 60 checked below.
    burst.startSpeed = 0;
    burst.startSize = 1.5f;
    burst.startColor = Color{1, 0.9f, 0.1f, 1};
    burst.Play();
    const Pixels p = Draw();
    const Color c = p.At(WIDTH / 2, HEIGHT / 2);
    EXPECT_GT(c.r, 0.6f);
    EXPECT_GT(c.g, 0.5f);
    EXPECT_LT(c.b, 0.4f);
    EXPECT_FALSE(p.At(WIDTH / 2 + 60, HEIGHT / 2).r > 0.5f) << "a spot, not the whole picture";
}

using FlatPictures = GlScene;

// The rectangle owns columns 10 to 59 and rows 20 to 49. The count finds it whole, and the samples
// at x = 9, y = 19 and x = 60 lie just beyond its edges, so a shift by one pixel or a half-pixel
// blur is caught.
TEST_F(FlatPictures, RectanglesAreInWindowPixelsFromTheTopLeft) {
    DrawList2D list;
    list.AddRect(10, 20, 50, 30, GREEN);
    const Pixels p = Draw({&list});
    EXPECT_EQ(p.Count(10, 20, 60, 50, p.At(30, 30), 0.01f), 50 * 30);
    EXPECT_TRUE(Greenish(p.At(10, 20)));
    EXPECT_FALSE(Greenish(p.At(9, 20)));
    EXPECT_FALSE(Greenish(p.At(10, 19)));
    EXPECT_FALSE(Greenish(p.At(60, 30)));
    EXPECT_FALSE(Greenish(p.At(30, HEIGHT - 30))) << "not mirrored to the bottom";
}

// The overlay covers the right half of the green square. There, half blue over green gives 0.5 *
// 0.2 + 0.5 * 0.8 = 0.5 green and 0.5 * 0.9 + 0.5 * 0.2 = 0.55 blue. Painted the other way round,
// the opaque green would leave blue at only 0.2.
TEST_F(FlatPictures, ListsPaintOverTheSceneAndEachOtherInOrder) {
    Shape("Cube", PrimitiveMesh::Cube, {0, 0, 0}, {2, 2, 2}, RED);
    DrawList2D controls, overlay;
    controls.AddRect(WIDTH / 2 - 10, HEIGHT / 2 - 10, 20, 20, GREEN);
    overlay.AddRect(WIDTH / 2, HEIGHT / 2 - 10, 20, 20, Color{0.1f, 0.2f, 0.9f, 0.5f});
    const Pixels p = Draw({&controls, &overlay});
    EXPECT_TRUE(Greenish(p.At(WIDTH / 2 - 5, HEIGHT / 2)));
    const Color mixed = p.At(WIDTH / 2 + 5, HEIGHT / 2);
    EXPECT_GT(mixed.g, 0.3f) << "half see-through over the green";
    EXPECT_GT(mixed.b, 0.4f);
}

// y is measured downwards even for a fill that rises: for Vertical at 0.25, the point y = 0.9 is
// 0.1 above the bottom and shown, while y = 0.6 is 0.4 above it and not.
struct FillCase {
    const char* name;
    DrawList2D::Fill fill;
    float amount;
    float x, y;  // a point of the box, as fractions from its top left
    bool shown;
};

class ImageFill : public GlScene, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ImageFill, ShowsThePartTheAmountSays) {
    const FillCase& c = GetParam();
    DrawList2D list;
    const float bx = 60, by = 100, bw = 200, bh = 200;
    list.AddImage(bx, by, bw, bh, GREEN, c.fill, c.amount);
    const Pixels p = Draw({&list});
    EXPECT_EQ(Greenish(p.At(static_cast<int>(bx + c.x * bw), static_cast<int>(by + c.y * bh))), c.shown);
}

// The Radial360 points fit a clockwise sweep about the centre that starts straight down. (0.2,
// 0.7) lies 56 degrees round, or 0.16 of a turn, so 0.25 shows it; (0.2, 0.3) is at 0.34 and stays
// hidden. (0.1, 0.1) is at 0.375, within 0.45, and (0.8, 0.6) is at 0.80, beyond 0.6.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageFill,
    ::testing::Values(FillCase{"WholeIgnoresTheAmount", DrawList2D::Fill::Whole, 0.1f, 0.9f, 0.9f, true},
                      FillCase{"HorizontalFromTheLeft", DrawList2D::Fill::Horizontal, 0.3f, 0.2f, 0.5f, true},
                      FillCase{"HorizontalStopsAtTheAmount", DrawList2D::Fill::Horizontal, 0.3f, 0.4f, 0.5f, false},
                      FillCase{"VerticalFromTheBottom", DrawList2D::Fill::Vertical, 0.25f, 0.5f, 0.9f, true},
                      FillCase{"VerticalStopsAtTheAmount", DrawList2D::Fill::Vertical, 0.25f, 0.5f, 0.6f, false},
                      FillCase{"EmptyShowsNothing", DrawList2D::Fill::Horizontal, 0, 0.01f, 0.5f, false},
                      FillCase{"Radial360StartsBottomLeft", DrawList2D::Fill::Radial360, 0.25f, 0.2f, 0.7f, true},
                      FillCase{"Radial360NotYetTopLeft", DrawList2D::Fill::Radial360, 0.25f, 0.2f, 0.3f, false},
                      FillCase{"Radial360PastTheCorner", DrawList2D::Fill::Radial360, 0.45f, 0.1f, 0.1f, true},
                      FillCase{"Radial360NotYetRight", DrawList2D::Fill::Radial360, 0.6f, 0.8f, 0.6f, false},
                      FillCase{"Radial180FromTheLeft", DrawList2D::Fill::Radial180, 0.3f, 0.1f, 0.5f, true},
                      FillCase{"Radial180NotYetRight", DrawList2D::Fill::Radial180, 0.3f, 0.9f, 0.5f, false},
                      FillCase{"Radial90FromTheTop", DrawList2D::Fill::Radial90, 0.5f, 0.2f, 0.2f, true},
                      FillCase{"Radial90NotYetBottomRight", DrawList2D::Fill::Radial90, 0.5f, 0.9f, 0.7f, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The bright pixels of a box: how many, and their mean column.
struct Ink {
    int count = 0;
    float meanX = 0;
};
// The far edges are left out, and the box must lie inside the picture because At() does not check.
// White that half covers the 0.1 background comes to 0.55, so the faint rims of glyphs are not
// counted.
Ink InkIn(const Pixels& p, int x0, int y0, int x1, int y1) {
    Ink ink;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (p.At(x, y).r > 0.6f) {
                ++ink.count;
                ink.meanX += static_cast<float>(x);
            }
    // With no bright pixels the mean stays 0 instead of dividing by zero, so callers check the
    // count before they trust the mean.
    if (ink.count) ink.meanX /= static_cast<float>(ink.count);
    return ink;
}

TEST_F(FlatPictures, TextIsDrawnInsideItsBox) {
    DrawList2D list;
    list.AddText("Level 12", 20, 200, 280, 60, 40, WHITE, DrawList2D::Align::Center);
    const Pixels p = Draw({&list});
    const Ink inside = InkIn(p, 20, 200, 300, 260);
    EXPECT_GT(inside.count, 300) << "glyphs, not a blank box";
    EXPECT_NEAR(inside.meanX, 160, 20) << "centred";
    // Looks above and below the box over the full width, leaving five rows on each side for slight
    // overhang.
    EXPECT_EQ(InkIn(p, 0, 0, WIDTH, 195).count + InkIn(p, 0, 265, WIDTH, HEIGHT).count, 0);
}

// The box runs from x = 20 to 300 with its middle at 160. The short text takes up little of it, so
// the three ranges do not overlap and a wrong alignment cannot pass.
struct AlignCase {
    DrawList2D::Align align;
    float low, high;  // where the ink's mean column may lie
};

class TextAlignment : public GlScene, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignment, PlacesTheLineInTheBox) {
    DrawList2D list;
    list.AddText("Hi", 20, 200, 280, 60, 32, WHITE, GetParam().align);
    const Ink ink = InkIn(Draw({&list}), 0, 200, WIDTH, 260);
    // Stops here if hardly anything was drawn, since the mean column would then say nothing about
    // the alignment.
    ASSERT_GT(ink.count, 50);
    EXPECT_GT(ink.meanX, GetParam().low);
    EXPECT_LT(ink.meanX, GetParam().high);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextAlignment,
                         ::testing::Values(AlignCase{DrawList2D::Align::Left, 20, 60},
                                           AlignCase{DrawList2D::Align::Center, 140, 180},
                                           AlignCase{DrawList2D::Align::Right, 260, 300}));

TEST_F(FlatPictures, ResizingChangesWhatIsReadAndTheAspect) {
    // Only the backend changes size; the window stays as SetUp() made it.
    backend->Resize(240, 240);
    Shape("Cube", PrimitiveMesh::Cube, {0, 0, 0}, {2, 2, 2}, RED);
    const Pixels p = Draw();
    ASSERT_EQ(p.width, 240);
    ASSERT_EQ(p.height, 240);
    // Square: the cube reaches as far across as up.
    int across = 0, up = 0;
    while (across < 120 && Reddish(p.At(120 + across, 120))) ++across;
    while (up < 120 && Reddish(p.At(120, 120 - up))) ++up;
    EXPECT_NEAR(across, up, 2);
    // Half the height is now 120, so the edge is at 120 / tan(30) / 9, about 23 pixels. An aspect
    // left over from 320 by 480 would make the two reaches differ.
    EXPECT_NEAR(across, 23, 3);
}

// Needs no window, since the loader finds nothing and the constructor has to throw. The message
// must name a function, so that whoever reads it knows what the driver lacks.
TEST(GlRenderBackendSetUp, ALoaderWithoutFunctionsIsReportedByName) {
    try {
        host::GlRenderBackend backend([](const char*) -> void* { return nullptr; }, 10, 10);
        FAIL() << "made a backend without GL";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("glDrawArraysInstanced"), std::string::npos) << e.what();
    }
}

TEST(GlRenderBackendSetUp, AMissingFontIsReportedByPath) {
    host::GlRenderOptions options;
    options.fontPath = "no-such-folder/NoFont.ttf";
    try {
        // This loader finds no GL functions either, yet the error has to be about the font. The
        // font must therefore be read before the functions are looked up.
        host::GlRenderBackend backend([](const char*) -> void* { return nullptr; }, 10, 10, options);
        FAIL() << "made a backend without its font";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("no-such-folder/NoFont.ttf"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace gltest
