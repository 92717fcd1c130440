// The on-screen controls as a 2D list: where anchors put them in the window, what an image's
// fill and a text's alignment become, the painting order, a button held down or switched off,
// labels in the world, and the render system handing the lists over.

#include <gtest/gtest.h>

#include <stdexcept>

#include "host/core/Log.h"
#include "host/render/Camera.h"
#include "host/render/RenderSystem.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/Screen.h"
#include "host/ui/Text.h"
#include "host/ui/UiDrawList.h"
#include "tests/core/CoreTestSupport.h"
#include "tests/ui/UiFixture.h"

namespace host {
namespace {

using Item = DrawList2D::Item;

// A 1080 x 1920 screen shown in a 540 x 960 window: everything at half size.
class UiDrawListTest : public testing::UiFixture {
protected:
    // The resolution is global state, so the destructor resets it; otherwise later tests in the
    // same binary would lay out against 1080 x 1920.
    UiDrawListTest() { Screen::SetResolution(1080, 1920); }
    ~UiDrawListTest() override { Screen::Reset(); }

    // Clears and refills the one list, then returns a view into it. Items from an earlier call
    // must not be used after the next one, which is why the tests read a result fully before
    // building again.
    std::span<const Item> Build() {
        list.Clear();
        ui.Build(list, 540, 960);
        return list.Items();
    }
    // Sets all the values that place a control, in screen units with y up from the bottom-left
    // corner. The size is added to the distance between the anchors, so with equal anchors it is
    // the control's own size.
    RectTransform& Layout(Object& o, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position, Vector2 size) {
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetAnchorMin(anchorMin);
        rt.SetAnchorMax(anchorMax);
        rt.SetPivot(pivot);
        rt.SetAnchoredPosition(position);
        rt.SetSizeDelta(size);
        return rt;
    }

    UiDrawList ui;
    DrawList2D list;
};

// The inputs are in the 1080 x 1920 screen with y up; the expected box is in the 540 x 960 window
// with y down from the top.
struct AnchorCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    float x, y, w, h;  // in the window
};

class UiAnchors : public UiDrawListTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(UiAnchors, PlaceTheImageInWindowPixels) {
    const AnchorCase& c = GetParam();
    Object& canvas = MakeCanvas();
    Object& o = h.CreateObject("Control", &canvas.transform());
    Layout(o, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
    o.AddComponent<Image>();
    const auto items = Build();
    // Asserted rather than expected, because indexing an empty span below would be undefined.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FLOAT_EQ(items[0].x, c.x);
    EXPECT_FLOAT_EQ(items[0].y, c.y);
    EXPECT_FLOAT_EQ(items[0].w, c.w);
    EXPECT_FLOAT_EQ(items[0].h, c.h);
}

// The top right corner case: the anchor is (1080, 1920), so the centre is (985, 1830) and the 130
// square has its left edge at 920 and its top at 1895, which is 25 below the screen's top. Halved,
// that is 460, 12.5 and 65. With stretched anchors the size is a difference: 1080 - 100 = 980
// wide, 490 in the window. With the pivot at the bottom left the position is that corner itself:
// the top is at 100 + 50 = 150, so y is (1920 - 150) / 2 = 885.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiAnchors,
    ::testing::Values(
        AnchorCase{"TopRightCorner", {1, 1}, {1, 1}, {0.5f, 0.5f}, {-95, -90}, {130, 130}, 460, 12.5f, 65, 65},
        AnchorCase{"StretchedWithMargins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}, 25, 50, 490, 860},
        AnchorCase{"BottomCentre", {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 320}, {900, 160}, 45, 760, 450, 80},
        AnchorCase{"PivotAtTheBottomLeft", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 50}, 50, 885, 100, 25}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiDrawListTest, ImagesKeepTheirFillAndTextsTheirLook) {
    Object& canvas = MakeCanvas();
    auto& bar = Place("Bar", canvas, {100, 100, 800, 40}).AddComponent<Image>();
    bar.SetType(ImageType::Filled);
    bar.SetFillMethod(FillMethod::Horizontal);
    bar.SetFillAmount(0.25f);
    bar.SetColor({0.2f, 0.8f, 0.3f, 1});
    auto& dial = Place("Dial", canvas, {100, 300, 100, 100}).AddComponent<Image>();
    dial.SetType(ImageType::Simple);  // a simple image ignores its fill amount
    dial.SetFillAmount(0.5f);
    auto& label = Place("Label", canvas, {100, 500, 400, 100}).AddComponent<Text>();
    label.SetText("Tap to play");
    label.SetFontSize(64);
    // One anchor value carries both directions; the list item splits it into Right and Bottom,
    // checked separately below.
    label.SetAlignment(TextAnchor::LowerRight);
    const auto items = Build();
    // The items come in the order the controls were added to the canvas, so index 0 is the bar, 1
    // the dial and 2 the label.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].kind, DrawList2D::Kind::Image);
    EXPECT_EQ(items[0].fill, DrawList2D::Fill::Horizontal);
    EXPECT_FLOAT_EQ(items[0].fillAmount, 0.25f);
    EXPECT_EQ(items[0].color, (Color{0.2f, 0.8f, 0.3f, 1}));
    // The dial's amount of 0.5 must not reach the painter as a partial fill.
    EXPECT_EQ(items[1].fill, DrawList2D::Fill::Whole);
    EXPECT_EQ(items[2].kind, DrawList2D::Kind::Text);
    EXPECT_EQ(items[2].text, "Tap to play");
    EXPECT_FLOAT_EQ(items[2].size, 32) << "font sizes scale with the window";
    EXPECT_EQ(items[2].align, DrawList2D::Align::Right);
    EXPECT_EQ(items[2].valign, DrawList2D::VAlign::Bottom);
    // No colour was set on the label, so this compares with the component's own default.
    EXPECT_EQ(items[2].color, label.color());
}

TEST_F(UiDrawListTest, PaintsCanvasesByOrderAndChildrenOverParents) {
    Object& front = MakeCanvas("Front");
    // The front canvas is created first but has the higher order, so painting by creation order
    // alone would put its popup at the bottom and fail the last check.
    front.GetComponent<Canvas>()->SetSortingOrder(5);
    Object& back = MakeCanvas("Back");
    Object& panel = Place("Panel", back, {0, 0, 500, 500});
    panel.AddComponent<Image>();
    // Nested in the panel, not beside it, so it must follow its parent and still come before the
    // caption, the panel's next sibling.
    Place("Button", panel, {10, 10, 100, 100}).AddComponent<Image>();
    Place("Caption", back, {0, 600, 500, 100}).AddComponent<Text>().SetText("Settings");
    Place("Popup", front, {0, 0, 50, 50}).AddComponent<Image>().SetColor({1, 0, 0, 1});
    Place("Hidden", back, {0, 0, 50, 50}).AddComponent<Image>();
    // Three controls must add nothing, each for its own reason: an inactive object, a disabled
    // component and a text with no characters. That leaves four items out of seven.
    h.Find("Back/Hidden")->SetActive(false);
    Place("Off", back, {0, 0, 50, 50}).AddComponent<Image>().SetEnabled(false);
    Place("Empty", back, {0, 0, 50, 50}).AddComponent<Text>();

    const auto items = Build();
    ASSERT_EQ(items.size(), 4u);
    // Images carry no name in the list, so they are told apart by their halved widths: 500 becomes
    // 250 for the panel and 100 becomes 50 for its button.
    EXPECT_FLOAT_EQ(items[0].w, 250) << "the panel first";
    EXPECT_FLOAT_EQ(items[1].w, 50) << "its button over it";
    EXPECT_EQ(items[2].text, "Settings");
    EXPECT_EQ(items[3].color, (Color{1, 0, 0, 1})) << "the higher canvas last, whatever its place";
}

TEST_F(UiDrawListTest, AButtonHeldDownIsTintedUntilItIsLetGo) {
    Object& canvas = MakeCanvas();
    Object& o = Place("Play", canvas, {100, 100, 200, 100});
    // The image is white, and the checks below compare the item's colour directly with the tint
    // constants.
    o.AddComponent<Image>().SetColor({1, 1, 1, 1});
    auto& button = o.AddComponent<Button>();
    // Builds a new list on each call, so it reads the button's state at that moment.
    const auto colour = [&] { return Build()[0].color; };
    EXPECT_EQ(colour(), (Color{1, 1, 1, 1}));

    // The button covers 100 to 300 across and 100 to 200 along y, so (150, 150) is on it and (700,
    // 700) is off. Each touch is only queued here and takes effect in the Frame() that follows.
    input.PushTouch(0, TouchPhase::Began, {150, 150});
    Frame();
    EXPECT_EQ(colour(), UiDrawList::PRESSED_TINT);
    input.PushTouch(0, TouchPhase::Moved, {700, 700});
    Frame();
    EXPECT_EQ(colour(), (Color{1, 1, 1, 1})) << "the finger slid off";
    // The same finger returns without a new Began: the press stays with the button while the
    // finger is away, and only the tint goes.
    input.PushTouch(0, TouchPhase::Moved, {160, 150});
    Frame();
    EXPECT_EQ(colour(), UiDrawList::PRESSED_TINT) << "and back on";
    input.PushTouch(0, TouchPhase::Ended, {160, 150});
    Frame();
    Frame();
    EXPECT_EQ(colour(), (Color{1, 1, 1, 1}));

    // No frame runs between this call and the check: the tint follows the button's state when the
    // list is built.
    button.SetInteractable(false);
    EXPECT_EQ(colour(), UiDrawList::DISABLED_TINT);
}

TEST_F(UiDrawListTest, AWorldLabelCentresWhereTheCameraSeesIt) {
    Object& eye = h.CreateObject("Camera");
    // The camera looks along +z from z = -10, so the label at the origin is in front of it and one
    // at z = -20 is behind.
    eye.transform().SetPosition({0, 0, -10});
    eye.AddComponent<Camera>();
    // The label has no canvas above it, which makes it a text placed in the world through the
    // camera.
    Object& label = h.CreateObject("Nice!");
    auto& text = label.AddComponent<Text>();
    text.SetText("Nice!");
    text.SetFontSize(64);
    const auto centre = [&] {
        const Item& item = Build()[0];
        return Vector2{item.x + item.w / 2, item.y + item.h / 2};
    };
    const Vector2 middle = centre();
    // The middle of the 540 x 960 window.
    EXPECT_NEAR(middle.x, 270, 0.01f);
    EXPECT_NEAR(middle.y, 480, 0.01f);
    label.transform().SetPosition({1, 1, 0});
    const Vector2 moved = centre();
    EXPECT_GT(moved.x, 290) << "right of the middle";
    // World y goes up and window y goes down, so moving the label up makes its y smaller.
    EXPECT_LT(moved.y, 460) << "above it";
    label.transform().SetPosition({0, 0, -20});
    // Checked on the list itself, because centre() reads the first item and there is none here.
    EXPECT_TRUE(Build().empty()) << "behind the camera";
}

TEST_F(UiDrawListTest, TheRenderSystemHandsFreshListsOverInOrder) {
    coretest::LogCapture log;
    auto& render = h.AddSystem<RenderSystem>();
    int filled = 0;
    render.AddList2D([&](DrawList2D& out) {
        ++filled;
        out.AddRect(0, 0, 1, 1, {1, 0, 0, 1});
    });
    // A list registered without a fill function is kept as it is between frames, so its text is
    // added once and is still there after the second frame.
    DrawList2D& kept = render.AddList2D();
    kept.AddText("kept", 0, 0, 10, 10, 12, {1, 1, 1, 1});
    render.AddList2D([](DrawList2D& out) {
        out.AddRect(0, 0, 2, 2, {0, 1, 0, 1});
        // Thrown after the rectangle was added, so the test can see both that the partial list
        // survives and that the failure stops neither the frame nor the other lists.
        throw std::runtime_error("model gone");
    });
    Frame();
    Frame();
    const auto& lists = render.Null()->LastLists2D();
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(filled, 2);
    // Two frames each add one rectangle; without clearing there would be two here.
    EXPECT_EQ(lists[0].Items().size(), 1u) << "cleared before each fill";
    EXPECT_EQ(lists[1].Items()[0].text, "kept");
    EXPECT_EQ(lists[2].Items().size(), 1u) << "what a failing fill added still shows";
    // One line for each of the two frames, since the fill fails again each time it is called.
    EXPECT_EQ(log.Matching({"2D list", "model gone"}).size(), 2u);
}

}  // namespace
}  // namespace host
