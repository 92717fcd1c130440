// Whether a pointer or finger is over a control, and taps that click buttons.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "host/core/Log.h"
#include "host/input/InputScript.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"

namespace host {
namespace {

using testing::UiFixture;

// One canvas with a control of each kind in a row, 100 pixels apart.
class PointerOver : public UiFixture {
protected:
    // Objects are switched off only after their component is in place, so each differs from a
    // working control in one respect. Rectangles are x, y, width, height from the parent's corner:
    // the button covers x 100 to 300 and y 100 to 200.
    PointerOver() {
        Object& canvas = MakeCanvas();
        // No Image is added here, so a hit on this rectangle shows that a Button takes pointers by
        // itself.
        Place("Button", canvas, {100, 100, 200, 100}).AddComponent<Button>();
        Place("Picture", canvas, {400, 100, 100, 100}).AddComponent<Image>();
        Place("Decor", canvas, {600, 100, 100, 100}).AddComponent<Image>().SetRaycastTarget(false);
        Place("Label", canvas, {800, 100, 100, 100}).AddComponent<Text>();
        // Same component as Label but with the raycast flag set, so the pair shows that the flag
        // decides whether a text counts.
        Place("TouchLabel", canvas, {800, 300, 100, 100}).AddComponent<Text>().SetRaycastTarget(true);
        Place("Hidden", canvas, {100, 400, 100, 100}).AddComponent<Image>();
        h.Find("Canvas/Hidden")->SetActive(false);
        Place("Disabled", canvas, {300, 400, 100, 100}).AddComponent<Image>().SetEnabled(false);
        // Inner is placed relative to this panel, so it covers x 500 to 600 and y 400 to 500 on
        // the screen. It stays active itself; only its parent is switched off. The panel has no
        // control of its own, so nothing but Inner could answer there.
        Object& off = Place("OffPanel", canvas, {500, 400, 300, 300});
        Place("Inner", off, {0, 0, 100, 100}).AddComponent<Image>();
        off.SetActive(false);
    }
};

// One screen point and whether a control should be found there. The name becomes part of the
// test's name, so it must be unique and hold only letters, digits and underscores.
struct PointCase {
    const char* name;
    Vector2 point;
    bool over;
};

class PointerOverPoints : public PointerOver, public ::testing::WithParamInterface<PointCase> {};

// Asks about a bare point, so the case needs no finger, no mouse and no frame.
TEST_P(PointerOverPoints, OnlyShownControlsThatTakePointersCount) {
    EXPECT_EQ(EventSystem::IsOverControl(GetParam().point), GetParam().over);
}

// Edges are half open: the button starts at x 100 and ends at 100 + 200 = 300, so x 100 is over it
// and x 300 is not. The points for controls that do not count lie well inside their rectangles, so
// a false there comes from the control's state and not from a miss.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointerOverPoints,
    ::testing::Values(PointCase{"ButtonWithoutImage", {200, 150}, true},
                      PointCase{"BottomLeftEdgeIsInside", {100, 100}, true},
                      PointCase{"RightEdgeIsOutside", {300, 150}, false},
                      PointCase{"Image", {450, 150}, true},
                      PointCase{"ImageNotARaycastTarget", {650, 150}, false},
                      PointCase{"LabelIsNoControl", {850, 150}, false},
                      PointCase{"LabelThatAsksForPointers", {850, 350}, true},
                      PointCase{"InactiveObject", {150, 450}, false},
                      PointCase{"DisabledImage", {350, 450}, false},
                      PointCase{"ChildOfAnInactivePanel", {550, 450}, false},
                      PointCase{"EmptyScreen", {540, 1500}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointerOver, NoPointerBeforeAnyInput) {
    // A frame runs without events, so the answers below come from an input system that has updated
    // but has seen no pointer.
    Frame();
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0));
}

TEST_F(PointerOver, AFingerByIdIncludingTheFrameItLifts) {
    // Pushed events wait for the next Frame, so both fingers come down in the same one: finger 1
    // on the button, finger 2 on empty screen.
    input.PushTouch(1, TouchPhase::Began, {200, 150});
    input.PushTouch(2, TouchPhase::Began, {540, 1500});
    Frame();
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(1));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(2));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0));  // no such finger
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());   // no mouse: finger 0 is not down

    // x 210 is still inside the button's 100 to 300, so the finger lifts over the control.
    input.PushTouch(1, TouchPhase::Ended, {210, 150});
    Frame();
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(1));  // a release over a control is seen as such
    // The lifted finger is kept for the frame of its release only; one frame later its id answers
    // false, although it was last seen over the button.
    Frame();
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(1));
}

TEST_F(PointerOver, TheMousePointerIsFingerZeroOrTheHoveringMouse) {
    input.PushTouch(0, TouchPhase::Began, {450, 150});
    Frame();
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(-1));
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(0));
    input.PushTouch(0, TouchPhase::Ended, {450, 150});
    // Two frames are needed: in the first the finger is lifting and still counts as over the
    // picture, and only in the second is it gone.
    Frame();
    Frame();
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());  // a lifted finger leaves no pointer behind

    input.PushMouseMove({450, 150});
    Frame();
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0));  // hovering is not touching
}

// Many components ask each frame, so the answer is kept for the frame; it must not outlive it.
TEST_F(PointerOver, EachFrameAnswersForWhereTheFingersAreNow) {
    // Finger 3 gets no further events in this test, so any later change in its answer must come
    // from the controls.
    input.PushTouch(3, TouchPhase::Began, {150, 450});  // over the hidden image
    input.PushTouch(4, TouchPhase::Began, {200, 150});  // over the button
    Frame();
    // Finger 3 is asked again after finger 4, so one kept answer shared by both fingers would fail
    // the third check.
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(3));
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(4));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(3)) << "each finger keeps its own answer";

    h.Find("Canvas/Hidden")->SetActive(true);
    input.PushTouch(4, TouchPhase::Moved, {540, 1500});
    // The new frame is what drops the kept answers; both fingers now get the opposite of what they
    // got before.
    Frame();
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(3)) << "a control shown since the last frame";
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(4)) << "a finger moved off since the last frame";
}

// Unlike the finger queries, IsOverControl is asked repeatedly here without a frame in between,
// and has to see each change of active state at once.
TEST_F(PointerOver, FollowsControlsThatComeAndGo) {
    const Vector2 at{150, 450};
    EXPECT_FALSE(EventSystem::IsOverControl(at));
    h.Find("Canvas/Hidden")->SetActive(true);
    EXPECT_TRUE(EventSystem::IsOverControl(at));
    h.Find("Canvas")->SetActive(false);
    EXPECT_FALSE(EventSystem::IsOverControl(at));
    // The canvas comes back on first, so that the last check fails to find the image because it is
    // destroyed and not because its canvas is hidden. Destruction takes effect in the frame that
    // follows.
    h.Find("Canvas")->SetActive(true);
    Destroy(*h.Find("Canvas/Hidden"));
    Frame();
    EXPECT_FALSE(EventSystem::IsOverControl(at));
}

// Taps on a button at x 100..300, y 100..200.
enum class Setup { Plain, NotInteractable, ImageChild, CoveredByPanel, CoveredByHigherCanvas };

// A scripted gesture and the clicks it should give. Each inner list of frames holds the events
// that arrive before one frame, in order; an empty list would be a frame without input.
struct TapCase {
    const char* name;
    Setup setup;
    std::vector<std::vector<InputEvent>> frames;
    int clicks;
};

class Taps : public UiFixture, public ::testing::WithParamInterface<TapCase> {};

// Builds the button with at most one complication, plays the gesture frame by frame and counts the
// calls of the listener.
TEST_P(Taps, ClickWhenDownAndUpOnTheSameButton) {
    const TapCase& c = GetParam();
    if (c.setup == Setup::CoveredByHigherCanvas) {
        // This canvas is made before the button's, so its sorting order of 5, and not a later
        // creation, has to put it in front.
        Object& top = MakeCanvas("Popup");
        top.GetComponent<Canvas>()->SetSortingOrder(5);
        Place("Shade", top, {0, 0, 1080, 1920}).AddComponent<Image>();
    }
    Object& canvas = MakeCanvas();
    Object& buttonObject = Place("Button", canvas, {100, 100, 200, 100});
    auto& button = buttonObject.AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    if (c.setup == Setup::NotInteractable) button.SetInteractable(false);
    // Face fills the button exactly, so the pointer meets the child image first. The case expects
    // a click, so a hit on a child must count for the button above it. The Panel below is a
    // sibling instead, and takes the tap away.
    if (c.setup == Setup::ImageChild) Place("Face", buttonObject, {0, 0, 200, 100}).AddComponent<Image>();
    if (c.setup == Setup::CoveredByPanel) Place("Panel", canvas, {0, 0, 1080, 1920}).AddComponent<Image>();

    for (const auto& events : c.frames) {
        for (const InputEvent& e : events) input.Push(e);
        Frame();
    }
    // One more frame without events lets a late or repeated click show up in the count.
    Frame();
    EXPECT_EQ(clicks, c.clicks);
}

// The three helpers use finger 0 throughout, so their events join into one touch.
InputEvent Down(float x, float y) { return InputEvent::TouchAt(0, TouchPhase::Began, {x, y}); }
InputEvent Move(float x, float y) { return InputEvent::TouchAt(0, TouchPhase::Moved, {x, y}); }
InputEvent Up(float x, float y) { return InputEvent::TouchAt(0, TouchPhase::Ended, {x, y}); }

// What counts is where the finger goes down and where it lifts. OutAndBackIn goes 150, 500, 160:
// it leaves the button's x 100 to 300 but lifts inside, so it clicks once. DownOutside starts at
// 500, so lifting at 150 gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, Taps,
    ::testing::Values(
        TapCase{"Tap", Setup::Plain, {{Down(150, 150)}, {Up(150, 150)}}, 1},
        TapCase{"TapInOneFrame", Setup::Plain, {{Down(150, 150), Up(150, 150)}}, 1},
        TapCase{"UpOutside", Setup::Plain, {{Down(150, 150)}, {Up(500, 150)}}, 0},
        TapCase{"DownOutside", Setup::Plain, {{Down(500, 150)}, {Move(150, 150)}, {Up(150, 150)}}, 0},
        TapCase{"OutAndBackIn", Setup::Plain, {{Down(150, 150)}, {Move(500, 150)}, {Move(160, 150)}, {Up(160, 150)}}, 1},
        TapCase{"Canceled", Setup::Plain, {{Down(150, 150)}, {InputEvent::TouchInPlace(0, TouchPhase::Canceled)}}, 0},
        TapCase{"MouseClick", Setup::Plain,
                {{InputEvent::MouseButtonAt(0, true, {150, 150})}, {InputEvent::MouseButtonAt(0, false, {150, 150})}}, 1},
        TapCase{"NotInteractable", Setup::NotInteractable, {{Down(150, 150)}, {Up(150, 150)}}, 0},
        TapCase{"OnTheButtonsImage", Setup::ImageChild, {{Down(150, 150)}, {Up(150, 150)}}, 1},
        TapCase{"PanelDrawnOverIt", Setup::CoveredByPanel, {{Down(150, 150)}, {Up(150, 150)}}, 0},
        TapCase{"CanvasSortedOverIt", Setup::CoveredByHigherCanvas, {{Down(150, 150)}, {Up(150, 150)}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, AListenerThatFailsIsLoggedAndTheFrameGoesOn) {
    std::vector<std::string> errors;
    // The sink writes to a local vector by reference and keeps errors only, so messages of other
    // levels cannot upset the count below.
    Log::SetSink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) errors.emplace_back(text);
    });
    auto& button = Place("Broken", MakeCanvas(), {0, 0, 100, 100}).AddComponent<Button>();
    int after = 0;
    button.onClick.AddListener([] { throw std::runtime_error("no level"); });
    input.PushTouch(0, TouchPhase::Began, {50, 50});
    Frame();
    input.PushTouch(0, TouchPhase::Ended, {50, 50});
    // The click is delivered in the release frame, so this is where the listener throws; the
    // exception has to stop inside the frame.
    EXPECT_NO_THROW(Frame());
    // The failing listener is removed so that the direct Click below logs no second error. That
    // click runs the new listener at once, without input or a frame, and shows the button still
    // works.
    button.onClick.RemoveAllListeners();
    button.onClick.AddListener([&] { ++after; });
    EXPECT_TRUE(button.Click());
    // The sink is reset before the first ASSERT, because a failed ASSERT returns at once and would
    // leave the sink pointing at a vector that is gone.
    Log::SetSink(nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "onClick of Canvas/Broken failed: no level");
    EXPECT_EQ(after, 1);
}

TEST_F(UiFixture, AScriptedTapClicksAButtonAndTheTraceSaysSo) {
    Object& canvas = MakeCanvas();
    auto& button = Place("Restart", canvas, {440, 860, 200, 200}).AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    // The point is the middle of the button (440 + 100, 860 + 100). The second event gives no
    // position, so the finger lifts where it went down.
    auto script = InputScript::Parse(R"({"events": [
        {"t": 0.5, "touch": {"finger": 0, "phase": "began", "x": 540, "y": 960}},
        {"t": 0.6, "touch": {"finger": 0, "phase": "ended"}}]})",
                                     "tap.json");
    ASSERT_TRUE(script.Ok());
    input.SetScript(std::move(script.script));
    // Sixty frames make one second, enough to pass the last event at 0.6 s.
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(clicks, 1);
    // The ui records also tell of panels being shown, so the click is looked for at the end. The
    // ASSERT guards back(), which needs a non-empty list.
    const auto clicksSeen = trace.Records("ui");
    ASSERT_FALSE(clicksSeen.empty());
    EXPECT_EQ(clicksSeen.back()["op"], "click");
    EXPECT_EQ(clicksSeen.back()["object"], "Canvas/Restart");
    EXPECT_EQ(clicksSeen.back()["f"], 36);  // 0.6 s at 60 frames a second
}

}  // namespace
}  // namespace host
