// The window's events as the game sees them: the mouse and touch screen as fingers, positions
// in pixels from the bottom-left corner, the window's lifecycle as pause, resume and quit, and
// taps an overlay takes away from the game. The events are built by hand: no display needed.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "host/core/Host.h"
#include "host/core/Trace.h"
#include "host/input/InputSystem.h"
#include "host/window/WindowEvents.h"

namespace host {
namespace {

// The fixture builds WindowEvents with this id, and the mouse and window builders stamp it on
// their events. WINDOW + 1 serves as some other window.
constexpr std::uint32_t WINDOW = 7;

// x and y are window points from the top left, not pixels. `which` names the mouse, so a test can
// pass SDL_TOUCH_MOUSEID to mark an event SDL made from a touch.
SDL_Event MouseButton(bool down, int x, int y, int button = SDL_BUTTON_LEFT, std::uint32_t which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = WINDOW;
    e.button.which = which;
    e.button.button = static_cast<Uint8>(button);
    e.button.x = x, e.button.y = y;
    return e;
}
SDL_Event MouseMotion(int x, int y, std::uint32_t which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = WINDOW;
    e.motion.which = which;
    e.motion.x = x, e.motion.y = y;
    return e;
}
// x and y are fractions (0 to 1) of the window from its top left, so they need no point-to-pixel
// scale. The event's window id stays 0, and the tests count on fingers being accepted that way.
SDL_Event FingerEvent(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 3;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x, e.tfinger.y = y;
    return e;
}
SDL_Event WindowEvent(Uint8 what, std::uint32_t window = WINDOW) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window;
    e.window.event = what;
    return e;
}

class WindowEventsTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the host exists before the input system is added
    // to it, and `input` is bound before `events` takes it.
    WindowEventsTest() : input(host.AddSystem<InputSystem>(host)), events(input, WINDOW) {
        trace.SetKeepInMemory(true);
        Trace::SetCurrent(&trace);
        // A high-density window: 270 x 480 points drawn as 540 x 960 pixels.
        events.SetSize(270, 480, 540, 960);
    }
    // The current trace points at a member of this fixture, so it is cleared before that member is
    // destroyed.
    ~WindowEventsTest() override { Trace::SetCurrent(nullptr); }

    // The whole list is handled before the single step, so its events share one frame. An empty
    // list just lets a frame pass, which is how the tests see a phase move on.
    void Frame(std::initializer_list<SDL_Event> list) {
        for (const SDL_Event& e : list) events.Handle(e);
        host.Step(1.0 / 60);
    }
    // The lifecycle records ("os") of the trace, in order.
    std::vector<std::string> Lifecycle() const {
        std::vector<std::string> ops;
        for (const auto& r : trace.Records())
            if (r["k"] == "os") ops.push_back(r["op"]);
        return ops;
    }

    Trace trace;
    Host host;
    InputSystem& input;
    WindowEvents events;
};

TEST_F(WindowEventsTest, TheLeftButtonIsFingerZeroThroughItsPhasesInPixelsFromTheBottomLeft) {
    Frame({MouseButton(true, 100, 80)});
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    // The window has 2 pixels to a point: x is 100 * 2 = 200, and y is 80 * 2 = 160 down from the
    // top, so 800 up from the bottom.
    EXPECT_FLOAT_EQ(input.GetTouch(0).position.x, 200);
    EXPECT_FLOAT_EQ(input.GetTouch(0).position.y, 960 - 160);

    Frame({MouseMotion(150, 80)});
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    // From 100 to 150 is 50 points, or 100 pixels.
    EXPECT_FLOAT_EQ(input.GetTouch(0).deltaPosition.x, 100);

    Frame({});
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);

    Frame({MouseButton(false, 150, 80)});
    // A lifted finger is still listed for the frame of its release, so the game can see Ended; the
    // next frame drops it.
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    Frame({});
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(WindowEventsTest, RightAndMiddleButtonsAreMouseButtonsAndTouchMadeMouseEventsAreIgnored) {
    Frame({MouseButton(true, 10, 10, SDL_BUTTON_RIGHT), MouseButton(true, 10, 10, SDL_BUTTON_MIDDLE),
           // SDL's mouse copy of a touch: the touch itself is what counts.
           MouseButton(true, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)});
    // SDL numbers the middle button 2 and the right one 3, while the game reads right as 1 and
    // middle as 2, so the numbers can't be passed straight through.
    EXPECT_TRUE(input.GetMouseButtonDown(1));
    EXPECT_TRUE(input.GetMouseButtonDown(2));
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(WindowEventsTest, TouchFingersGetTheSmallestFreeIdsWhateverTheDriverCallsThem) {
    // The larger driver id comes first, so ids handed out by value instead of arrival would fail
    // here.
    Frame({FingerEvent(SDL_FINGERDOWN, 9001, 0.25f, 0.25f), FingerEvent(SDL_FINGERDOWN, 42, 0.5f, 0.5f)});
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(1).fingerId, 1);
    // x is 0.25 * 540 = 135, and y is (1 - 0.25) * 960 = 720.
    EXPECT_FLOAT_EQ(input.GetTouch(0).position.x, 135);
    EXPECT_FLOAT_EQ(input.GetTouch(0).position.y, 720);

    Frame({FingerEvent(SDL_FINGERUP, 9001, 0.25f, 0.25f), FingerEvent(SDL_FINGERMOTION, 42, 0.5f, 0.75f)});
    // FindTouch looks up by finger id, so these checks don't depend on the order of the list.
    ASSERT_NE(input.FindTouch(0), nullptr);
    EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Ended);
    EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(input.FindTouch(1)->position.y, 240);

    // The freed id 0 goes to the next finger down; finger 1 keeps its id.
    Frame({FingerEvent(SDL_FINGERDOWN, 7, 0.1f, 0.1f)});
    Frame({});
    ASSERT_NE(input.FindTouch(0), nullptr);
    EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Stationary);
    // 0.1 * 540 = 54, within a tolerance because 0.1f is not exact.
    EXPECT_NEAR(input.FindTouch(0)->position.x, 54, 1e-3);
    EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Stationary);
}

TEST_F(WindowEventsTest, AFingerDownWhileTheMouseHoldsFingerZeroTakesAnotherId) {
    // The mouse press comes first in the frame and holds id 0, so the touch gets 1.
    Frame({MouseButton(true, 10, 10), FingerEvent(SDL_FINGERDOWN, 5, 0.5f, 0.5f)});
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(1).fingerId, 1);
}

struct LifecycleCase {
    const char* name;
    std::vector<Uint8> events;          // window events, one frame each
    std::vector<std::string> expected;  // the lifecycle records they raise
};

// Joins the fixture to the table of cases below, so each case runs with a fresh host, trace and
// window state.
class WindowLifecycle : public WindowEventsTest, public ::testing::WithParamInterface<LifecycleCase> {};

TEST_P(WindowLifecycle, RaisesPauseAndResumeOnceForEachChange) {
    for (Uint8 e : GetParam().events) Frame({WindowEvent(e)});
    Frame({});
    // The whole list is compared, so a repeated, missing or misplaced record fails the case.
    EXPECT_EQ(Lifecycle(), GetParam().expected);
}

// The last argument names each test after its case. GoogleTest takes only letters, digits and
// underscores there, so case names can't hold spaces.
INSTANTIATE_TEST_SUITE_P(
    Window, WindowLifecycle,
    ::testing::Values(
        LifecycleCase{"MinimiseAndRestore", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}, {"pause", "resume"}},
        LifecycleCase{"FocusLostAndGained", {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}, {"pause", "resume"}},
        // Minimising takes the focus too: one pause, and the resume waits for both to come back.
        LifecycleCase{"FocusLostThenMinimised",
                      {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
                       SDL_WINDOWEVENT_FOCUS_GAINED},
                      {"pause", "resume"}},
        LifecycleCase{"RestoredWithoutFocusStaysPaused",
                      {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_RESTORED},
                      {"pause"}},
        LifecycleCase{"ARestoreWithNothingPausedSaysNothing", {SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED}, {}},
        LifecycleCase{"Closing", {SDL_WINDOWEVENT_CLOSE, SDL_WINDOWEVENT_CLOSE}, {"quit"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowEventsTest, EventsOfAnotherWindowAreNotOurs) {
    Frame({WindowEvent(SDL_WINDOWEVENT_MINIMIZED, WINDOW + 1), WindowEvent(SDL_WINDOWEVENT_CLOSE, WINDOW + 1)});
    EXPECT_TRUE(Lifecycle().empty());
    EXPECT_FALSE(host.QuitRequested());
}

TEST_F(WindowEventsTest, TheApplicationQuitEndsTheRun) {
    // SDL_QUIT concerns the whole application and carries no window id, so it must get past the
    // check on the window.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Frame({quit});
    EXPECT_TRUE(host.QuitRequested());
    EXPECT_EQ(Lifecycle(), std::vector<std::string>{"quit"});
}

TEST_F(WindowEventsTest, ATapAnOverlayTakesNeverReachesTheGameButItsReleaseIsOffered) {
    std::vector<std::pair<Vector2, bool>> offered;
    // Returning true takes the tap. The position is in pixels from the bottom: the press at 100
    // points down arrives as y = 960 - 200 = 760, above 480, so it is taken.
    events.SetTapHandler([&](Vector2 at, bool down) {
        offered.emplace_back(at, down);
        return at.y > 480;  // the upper half is a modal panel
    });
    Frame({MouseButton(true, 100, 100), MouseMotion(120, 100)});
    EXPECT_EQ(input.touchCount(), 0);
    Frame({MouseButton(false, 120, 100)});
    Frame({});
    EXPECT_EQ(input.touchCount(), 0);
    // Only the press and the release were offered; the motion between them was neither offered nor
    // passed to the game.
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_TRUE(offered[0].second);
    EXPECT_FALSE(offered[1].second);

    // A touch on the lower half is the game's.
    Frame({FingerEvent(SDL_FINGERDOWN, 1, 0.5f, 0.9f)});
    // y is (1 - 0.9) * 960 = 96, below 480, so the handler lets it through.
    EXPECT_EQ(input.touchCount(), 1);
    // A touch on the panel is not, until it lifts.
    Frame({FingerEvent(SDL_FINGERDOWN, 2, 0.5f, 0.1f), FingerEvent(SDL_FINGERMOTION, 2, 0.5f, 0.2f)});
    EXPECT_EQ(input.touchCount(), 1);
    Frame({FingerEvent(SDL_FINGERUP, 2, 0.5f, 0.2f)});
    EXPECT_EQ(input.touchCount(), 1);
    // The one touch left is the first finger, undisturbed by the taken finger's press, motion and
    // release.
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
}

}  // namespace
}  // namespace host
