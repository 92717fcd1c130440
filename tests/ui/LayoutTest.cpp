// Layout rectangles from anchors, pivots and sizes, the screen and its safe area.

#include <gtest/gtest.h>

#include <string>

#include "UiFixture.h"
#include "host/ui/Image.h"
#include "host/ui/Screen.h"

namespace host {
namespace {

using testing::UiFixture;

// Compares with a small tolerance, since anchors that are fractions go through float arithmetic
// and may miss the exact pixel.
void ExpectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.width, want.width, 1e-3f);
    EXPECT_NEAR(got.height, want.height, 1e-3f);
}

struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect want;
};

class Layout : public ::testing::TestWithParam<LayoutCase> {};

// The parent spans x 100..500, y 200..800.
TEST_P(Layout, RectFromTheParentRect) {
    const LayoutCase& c = GetParam();
    // The size is the span between the anchors plus sizeDelta, and the pivot decides which point
    // of the rectangle sits at the anchored position. For TopRightCorner the anchors meet at (500,
    // 800), the offset moves that to (490, 790), and a pivot of (1, 1) puts the far corner there:
    // 490 - 50 = 440 and 790 - 30 = 760.
    ExpectRect(RectTransform::Layout(Rect{100, 200, 400, 600}, c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition,
                                     c.sizeDelta),
               c.want);
}

// y grows upwards. In the last case the anchor point is (300, 500) and the pivot (0, 1) is the top
// left corner, so the rectangle hangs below it, from y 450 to 500. With insets, 400 - 20 = 380
// wide, and the centred pivot takes 10 off each side.
INSTANTIATE_TEST_SUITE_P(
    Cases, Layout,
    ::testing::Values(
        LayoutCase{"CentredByDefault", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {250, 450, 100, 100}},
        LayoutCase{"StretchFillsTheParent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 200, 400, 600}},
        LayoutCase{"StretchWithInsets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {110, 220, 380, 560}},
        LayoutCase{"TopRightCorner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 30}, {440, 760, 50, 30}},
        LayoutCase{"BottomBar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 80}, {100, 200, 400, 80}},
        LayoutCase{"OffsetFromTheBottomLeft", {0, 0}, {0, 0}, {0, 0}, {30, 40}, {10, 10}, {130, 240, 10, 10}},
        LayoutCase{"PivotMovesTheRectNotTheAnchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 50}, {300, 450, 100, 50}}),
    [](const auto& info) { return std::string(info.param.name); });

using LayoutTree = UiFixture;

TEST_F(LayoutTree, ChildrenLayOutInTheirParentAndTheCanvasIsTheScreen) {
    Object& canvas = MakeCanvas();
    auto& canvasRect = canvas.AddComponent<RectTransform>();
    canvasRect.SetSizeDelta({10, 10});  // a canvas covers the screen whatever its own layout says
    ExpectRect(RectTransform::RectOf(canvas), {0, 0, 1080, 1920});

    Object& panel = Place("Panel", canvas, {100, 200, 400, 600});
    Object& holder = h.CreateObject("Holder", &panel.transform());  // no layout: covers its parent
    Object& icon = h.CreateObject("Icon", &holder.transform());
    auto& rt = icon.AddComponent<RectTransform>();
    rt.SetAnchorMin({1, 1});
    rt.SetAnchorMax({1, 1});
    rt.SetPivot({1, 1});
    rt.SetSizeDelta({50, 30});
    rt.SetAnchoredPosition({-10, -10});
    auto& image = icon.AddComponent<Image>();

    ExpectRect(RectTransform::RectOf(holder), {100, 200, 400, 600});
    ExpectRect(image.ScreenRect(), {440, 760, 50, 30});
    // rect() is measured from the object's own pivot, not from the screen. With the pivot at the
    // top right corner, the rectangle lies wholly to its left and below, hence -50 and -30.
    ExpectRect(rt.rect(), {-50, -30, 50, 30});

    // Moving the parent moves the child.
    panel.GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
    // The panel moved by (-100, -200), and the icon follows through the holder: 440 - 100 = 340
    // and 760 - 200 = 560. No layout call is made in between, so positions must be up to date when
    // read.
    ExpectRect(image.ScreenRect(), {340, 560, 50, 30});
}

TEST_F(LayoutTree, PanelAnchoredToTheSafeAreaStaysClearOfTheNotch) {
    // A notch takes the top 80 pixels of a 2400-pixel-high screen.
    Screen::SetResolution(1080, 2400);
    Screen::SetSafeArea({0, 0, 1080, 2320});
    const Rect safe = Screen::safeArea();

    Object& canvas = MakeCanvas();
    Object& panel = h.CreateObject("SafePanel", &canvas.transform());
    auto& rt = panel.AddComponent<RectTransform>();
    // Anchors are fractions of the parent, here the canvas and so the whole screen, which is why
    // the safe edges are divided by the screen's size. The top becomes 2320 / 2400, about 0.967.
    // The zero size delta then makes the panel exactly the safe area.
    rt.SetAnchorMin({safe.xMin() / Screen::width(), safe.yMin() / Screen::height()});
    rt.SetAnchorMax({safe.xMax() / Screen::width(), safe.yMax() / Screen::height()});
    rt.SetSizeDelta({0, 0});
    EXPECT_FLOAT_EQ(rt.anchorMax().y, 2320.0f / 2400.0f);
    ExpectRect(rt.ScreenRect(), {0, 0, 1080, 2320});

    Object& header = h.CreateObject("Header", &panel.transform());
    auto& hr = header.AddComponent<RectTransform>();
    hr.SetAnchorMin({0, 1});
    hr.SetAnchorMax({1, 1});
    hr.SetPivot({0.5f, 1});
    hr.SetSizeDelta({0, 120});
    // The header hangs from the panel's top at 2320 and not from the screen's at 2400, so its
    // bottom is at 2320 - 120 = 2200.
    ExpectRect(hr.ScreenRect(), {0, 2200, 1080, 120});
}

TEST(ScreenModel, DefaultsToAPortraitPhoneAndResetsWithTheRun) {
    {
        // This host ends with the block. The screen's values are static, so the checks after it
        // show that they go back to the defaults and don't leak into the next run.
        Host h;
        EXPECT_EQ(Screen::width(), 1080);
        EXPECT_EQ(Screen::height(), 1920);
        EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1080, 1920}));
        Screen::SetResolution(720, 1280);
        EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 720, 1280}));  // unset: follows the size
        Screen::SetSafeArea({0, 50, 720, 1180});
        // A safe area that was set is kept as it is, neither scaled nor reset when the size
        // changes.
        Screen::SetResolution(800, 1400);
        EXPECT_EQ(Screen::safeArea(), (Rect{0, 50, 720, 1180}));  // set: kept
        Screen::SetDpi(300);
    }
    Host next;
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1080, 1920}));
    EXPECT_FLOAT_EQ(Screen::dpi(), Screen::DEFAULT_DPI);
}

TEST(ScreenModel, RefusesImpossibleValues) {
    Host h;
    // One bad dimension refuses the call, and the earlier values stay. The refused safe area
    // likewise leaves it following the screen's size.
    Screen::SetResolution(0, 1920);
    Screen::SetResolution(1080, -5);
    Screen::SetSafeArea({0, 0, -1, 100});
    Screen::SetDpi(0);
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1080, 1920}));
    EXPECT_FLOAT_EQ(Screen::dpi(), Screen::DEFAULT_DPI);
}

}  // namespace
}  // namespace host
