// Touch phases across frames, the mouse as finger 0, and scripted lifecycle events.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/core/Host.h"
#include "host/core/Log.h"
#include "host/core/Time.h"
#include "host/core/Trace.h"
#include "host/input/Input.h"
#include "host/input/InputSystem.h"

namespace host {
namespace {

// A host is stepped in fixed frames of 1/60 s, and the tests read back what a game would see
// through Input and Application. Events come in pushed by hand, from a parsed script or from the
// host's own pause notice, and take effect in the next step. A press and its release never show in
// the same frame: the later one waits, and touch and mouse events behind it wait too, while
// lifecycle events do not. The fixed step lets script times be checked as frame numbers, 0.5 s
// being frame 30.
constexpr double FRAME = 1.0 / 60;

class InputTest : public ::testing::Test {
protected:
    // input is bound to the system that h creates, so h has to be declared before it.
    InputTest() : input(h.AddSystem<InputSystem>(h)) {
        // Kept records are what the lifecycle test reads back through trace.Records.
        trace.SetKeepInMemory(true);
        Trace::SetCurrent(&trace);
    }
    // The body of a destructor runs before the members are destroyed, so the shared pointer is
    // cleared while trace still exists.
    ~InputTest() override { Trace::SetCurrent(nullptr); }

    void Frame() { h.Step(FRAME); }

    Trace trace;
    Host h;
    InputSystem& input;
};

// What a test expects of one touch in one frame.
struct Seen {
    int finger;
    TouchPhase phase;
    Vector2 position;
    // Rows that leave this out still check it: they expect a delta of exactly zero.
    Vector2 delta{0, 0};
};

struct PhaseCase {
    const char* name;
    // May be shorter than frames; the frames past its end get no events, which is how a row shows
    // a finger being held.
    std::vector<std::vector<InputEvent>> pushes;  // events pushed before each frame
    // Its length sets how many frames are run. An empty inner list expects no touches in that
    // frame.
    std::vector<std::vector<Seen>> frames;        // the touches seen in each frame, in order
};

InputEvent Down(int f, float x, float y) { return InputEvent::TouchAt(f, TouchPhase::Began, {x, y}); }
InputEvent Move(int f, float x, float y) { return InputEvent::TouchAt(f, TouchPhase::Moved, {x, y}); }
// Carries no position, so the touch ends where it was last seen. UpAt gives one, which moves the
// finger before it lifts.
InputEvent Up(int f) { return InputEvent::TouchInPlace(f, TouchPhase::Ended); }
InputEvent UpAt(int f, float x, float y) { return InputEvent::TouchAt(f, TouchPhase::Ended, {x, y}); }
InputEvent Cancel(int f) { return InputEvent::TouchInPlace(f, TouchPhase::Canceled); }

// InputTest is a plain fixture, so the parameter comes from a second base and the set-up is shared
// with the TEST_F tests.
class TouchPhases : public InputTest, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(TouchPhases, FramesShowTheExpectedTouches) {
    const PhaseCase& c = GetParam();
    for (std::size_t frame = 0; frame < c.frames.size(); ++frame) {
        if (frame < c.pushes.size())
            for (const InputEvent& e : c.pushes[frame]) input.Push(e);
        Frame();
        const auto& want = c.frames[frame];
        // Stops the test on a wrong count, because GetTouch below throws for an index past it.
        ASSERT_EQ(Input::touchCount(), static_cast<int>(want.size())) << "frame " << frame;
        for (std::size_t i = 0; i < want.size(); ++i) {
            // The index is the place in the list of current touches, not the finger id; the id is
            // checked on the next line.
            const Touch t = Input::GetTouch(static_cast<int>(i));
            EXPECT_EQ(t.fingerId, want[i].finger) << "frame " << frame << " touch " << i;
            EXPECT_EQ(t.phase, want[i].phase) << "frame " << frame << " touch " << i;
            EXPECT_EQ(t.position, want[i].position) << "frame " << frame << " touch " << i;
            EXPECT_EQ(t.deltaPosition, want[i].delta) << "frame " << frame << " touch " << i;
        }
    }
}

using P = TouchPhase;
// In DragThenLift the third frame goes from (15, 20) through (15, 30) to (16, 32): the delta is
// (1, 12), measured over the whole frame and not from the last move. In
// EventsAfterOneThatWaitsWaitWithIt finger 1 could go down at once, but it was pushed behind a
// waiting lift, so it first shows in frame 2 beside finger 0's Ended. In the last row the second
// press of a held finger is dropped, which leaves the touch at (3, 3).
INSTANTIATE_TEST_SUITE_P(
    Cases, TouchPhases,
    ::testing::Values(
        PhaseCase{"HeldStillReadsStationary",
                  {{Down(0, 10, 20)}},
                  {{{0, P::Began, {10, 20}}}, {{0, P::Stationary, {10, 20}}}, {{0, P::Stationary, {10, 20}}}}},
        PhaseCase{"DragThenLift",
                  {{Down(0, 10, 20)}, {Move(0, 15, 20)}, {Move(0, 15, 30), Move(0, 16, 32)}, {Up(0)}},
                  {{{0, P::Began, {10, 20}}},
                   {{0, P::Moved, {15, 20}, {5, 0}}},
                   {{0, P::Moved, {16, 32}, {1, 12}}},
                   {{0, P::Ended, {16, 32}}},
                   {}}},
        PhaseCase{"TapInOneFrameStillShowsBegan",
                  {{Down(0, 5, 5), Up(0)}},
                  {{{0, P::Began, {5, 5}}}, {{0, P::Ended, {5, 5}}}, {}}},
        PhaseCase{"MoveInTheFrameOfTheTouchStaysBegan",
                  {{Down(0, 5, 5), Move(0, 8, 9)}},
                  {{{0, P::Began, {8, 9}}}, {{0, P::Stationary, {8, 9}}}}},
        PhaseCase{"LiftWithAPositionMovesFirst",
                  {{Down(0, 5, 5)}, {UpAt(0, 9, 5)}},
                  {{{0, P::Began, {5, 5}}}, {{0, P::Ended, {9, 5}, {4, 0}}}, {}}},
        PhaseCase{"CanceledGoesTheFrameAfter",
                  {{Down(3, 1, 2)}, {Cancel(3)}},
                  {{{3, P::Began, {1, 2}}}, {{3, P::Canceled, {1, 2}}}, {}}},
        PhaseCase{"DownAgainInTheFrameOfTheLiftWaitsAFrame",
                  {{Down(0, 1, 1)}, {Up(0), Down(0, 7, 7)}},
                  {{{0, P::Began, {1, 1}}}, {{0, P::Ended, {1, 1}}}, {{0, P::Began, {7, 7}}},
                   {{0, P::Stationary, {7, 7}}}}},
        PhaseCase{"EventsAfterOneThatWaitsWaitWithIt",
                  {{Down(0, 1, 1), Up(0), Down(1, 50, 50)}},
                  {{{0, P::Began, {1, 1}}}, {{0, P::Ended, {1, 1}}, {1, P::Began, {50, 50}}}, {{1, P::Stationary, {50, 50}}}}},
        PhaseCase{"TouchesInTheOrderTheyWentDown",
                  {{Down(1, 100, 100)}, {Down(0, 200, 200)}, {Up(1)}},
                  {{{1, P::Began, {100, 100}}},
                   {{1, P::Stationary, {100, 100}}, {0, P::Began, {200, 200}}},
                   {{1, P::Ended, {100, 100}}, {0, P::Stationary, {200, 200}}},
                   {{0, P::Stationary, {200, 200}}}}},
        PhaseCase{"MoveOrLiftOfAFingerNotDownIsIgnored",
                  {{Move(2, 1, 1), Up(4)}, {Down(2, 3, 3), Down(2, 9, 9)}},
                  {{}, {{2, P::Began, {3, 3}}}, {{2, P::Stationary, {3, 3}}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Valid indexes run from 0 to touchCount() - 1, so with no touch even 0 throws, and with one touch
// both 1 and -1 do.
TEST_F(InputTest, GetTouchPastTheCountThrows) {
    Frame();
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
    input.PushTouch(0, TouchPhase::Began, {1, 1});
    Frame();
    EXPECT_NO_THROW(Input::GetTouch(0));
    EXPECT_THROW(Input::GetTouch(1), std::out_of_range);
    EXPECT_THROW(Input::GetTouch(-1), std::out_of_range);
}

// Uses no fixture, so this host has no InputSystem. The static readers must then report nothing,
// also when an earlier test in the same process had a system that is gone by now.
TEST(InputWithoutSystem, ReadsNothing) {
    Host h;
    h.Step(FRAME);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

TEST_F(InputTest, FingerZeroIsTheLeftMouseButton) {
    input.PushTouch(0, TouchPhase::Began, {30, 40});
    Frame();
    // Down holds for the frame of the press only, while GetMouseButton stays true until the lift;
    // the next frame checks the difference.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(30, 40));

    input.PushTouch(0, TouchPhase::Moved, {35, 45});
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(35, 45));

    input.Push(InputEvent::TouchInPlace(0, TouchPhase::Ended));
    Frame();
    // In the frame of the lift Up is true and the button already reads as not held. Up clears one
    // frame later.
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(35, 45));  // the pointer stays where it was last
    EXPECT_FALSE(input.pointerPresent());                 // but a lifted finger is no pointer
}

TEST_F(InputTest, MouseDragIsFingerZero) {
    input.PushMouseMove({5, 5});
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);  // hovering is not touching
    EXPECT_TRUE(input.pointerPresent());

    // The press is at (10, 10) and the move in the same frame goes to (12, 10), so the touch
    // begins at (12, 10). The next delta counts from there: 20 - 12 = 8.
    input.PushMouseButton(0, true, {10, 10});
    input.PushMouseMove({12, 10});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(12, 10));

    input.PushMouseMove({20, 10});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(8, 0));

    input.PushMouseButton(0, false, {20, 10});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // The lift was shown in the frame before, so this move is plain hovering: it shifts the
    // pointer and makes no touch.
    input.PushMouseMove({40, 40});
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);  // moving with the button up touches nothing
    EXPECT_EQ(Input::mousePosition(), Vector2(40, 40));
    EXPECT_TRUE(input.pointerPresent());
}

TEST_F(InputTest, RightButtonIsAPlainButton) {
    input.PushMouseButton(1, true, {1, 1});
    input.PushMouseButton(1, false, {1, 1});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    // The release is already queued, yet the button reads as held for this whole frame, so a fast
    // click cannot be missed.
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::touchCount(), 0);
    Frame();  // the release waited for this frame
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
}

// Parses a script that is meant to be sound. EXPECT is used because a fatal ASSERT only compiles
// in a function that returns void; after a failure the caller gets the events that could be read.
InputScript Script(const std::string& text) {
    auto result = InputScript::Parse(text, "test.json");
    EXPECT_TRUE(result.Ok()) << (result.errors.empty() ? "" : result.errors.front());
    return result.script;
}

TEST_F(InputTest, ScriptedTouchesArriveAtTheirTimeOnTheUnscaledClock) {
    Time::SetTimeScale(0.25f);  // game time runs slow; the script does not
    input.SetScript(Script(R"({"events": [
        {"t": 0.5, "touch": {"finger": 0, "phase": "began", "x": 540, "y": 900}},
        {"frame": 40, "touch": {"finger": 0, "phase": "moved", "x": 560, "y": 900}},
        {"t": 1.0, "touch": {"finger": 0, "phase": "ended"}}]})"));
    // Each stays empty if its phase is never seen, and an empty optional does not equal a number,
    // so a missing phase fails the checks below.
    std::optional<std::int64_t> began, moved, ended;
    // 90 frames are 1.5 s of unscaled time, well past the lift at 1.0 s. On the scaled clock they
    // would be only 0.375 s, and neither timed touch would arrive.
    for (int i = 0; i < 90; ++i) {
        Frame();
        if (Input::touchCount() == 0) continue;
        const Touch t = Input::GetTouch(0);
        if (t.phase == TouchPhase::Began) began = Time::frameCount();
        if (t.phase == TouchPhase::Moved) moved = Time::frameCount();
        if (t.phase == TouchPhase::Ended) ended = Time::frameCount();
    }
    EXPECT_EQ(began, 30);  // 30 frames of 1/60 s reach 0.5 s
    // The move is set by frame number and lands between the two timed touches, at frames 30 and
    // 60, so both clocks work within one script.
    EXPECT_EQ(moved, 40);
    EXPECT_EQ(ended, 60);
    EXPECT_TRUE(input.ScriptFinished());
}

TEST_F(InputTest, ScriptedLifecycleEventsReachTheHost) {
    int lowMemory = 0;
    h.lowMemory.Connect([&] { ++lowMemory; });
    input.SetScript(Script(R"({"events": [
        {"t": 0.1, "pause": true},
        {"t": 0.2, "resume": true},
        {"t": 0.3, "lowMemory": true},
        {"t": 0.4, "quit": true}]})"));
    bool sawPaused = false;
    // The quit is due at 0.4 s, about frame 24. The limit of 30 ends the loop if it never comes.
    for (int i = 0; i < 30 && !h.QuitRequested(); ++i) {
        Frame();
        // The pause lasts only from 0.1 s to 0.2 s, so it is remembered here. The resume can
        // arrive only because the script's clock runs on while the host is paused.
        sawPaused = sawPaused || Application::isPaused();
    }
    EXPECT_TRUE(sawPaused);
    EXPECT_FALSE(Application::isPaused());
    EXPECT_EQ(lowMemory, 1);
    EXPECT_TRUE(h.QuitRequested());
    std::vector<std::string> ops;
    // The flags and counters above do not show order; the trace records do.
    for (const auto& r : trace.Records("os")) ops.push_back(r["op"]);
    EXPECT_EQ(ops, (std::vector<std::string>{"pause", "resume", "lowMemory", "quit"}));
}

TEST_F(InputTest, PushedEventsFollowDueScriptEventsInTheSameFrame) {
    input.SetScript(Script(R"({"events": [{"frame": 1, "touch": {"finger": 0, "phase": "began", "x": 1, "y": 1}}]})"));
    // Pushed before the frame in which the script's press falls due, yet it must be applied after
    // that press. Taken first, it would be a move of a finger that is not down and be ignored,
    // leaving the touch at (1, 1).
    input.PushTouch(0, TouchPhase::Moved, {4, 4});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(4, 4));
}

// Taps in one frame take two frames each (the game sees every Began); the low-memory warning
// written after them still comes at its time, and each wait is logged.
TEST_F(InputTest, LifecycleEventsAreNotHeldBehindWaitingTouches) {
    std::string script = R"({"events": [)";
    constexpr int TAPS = 20;
    for (int i = 0; i < TAPS; ++i)
        script += R"({"t": 0.1, "touch": {"finger": 0, "phase": "began", "x": 1, "y": 1}},)"
                  R"({"t": 0.1, "touch": {"finger": 0, "phase": "ended"}},)";
    // Each tap above ends with a comma, so the list needs this last event to be valid JSON.
    script += R"({"t": 0.2, "lowMemory": true}]})";
    input.SetScript(Script(script));
    std::vector<std::string> infos;
    // Keeps only the info lines about input, so other log output cannot upset the count.
    Log::SetSink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Info && text.find("input:") != std::string_view::npos) infos.emplace_back(text);
    });
    std::optional<std::int64_t> lowMemoryFrame;
    h.lowMemory.Connect([&] { lowMemoryFrame = Time::frameCount(); });
    int began = 0, ended = 0;
    // The taps fall due at 0.1 s, frame 6, and 20 taps of two frames each run to frame 45. The
    // warning at frame 12 therefore comes in the middle of them.
    for (int i = 0; i < 120; ++i) {
        Frame();
        if (Input::touchCount() == 1) {
            // A comparison adds 1 when true and 0 when false.
            began += Input::GetTouch(0).phase == TouchPhase::Began;
            ended += Input::GetTouch(0).phase == TouchPhase::Ended;
        }
    }
    // The sink refers to the local infos, so it is removed before an ASSERT below can leave the
    // test early.
    Log::SetSink(nullptr);
    EXPECT_EQ(lowMemoryFrame, 12);  // 12 frames of 1/60 s reach 0.2 s
    EXPECT_EQ(began, TAPS);
    EXPECT_EQ(ended, TAPS);
    EXPECT_EQ(input.PendingEvents(), 0u);
    ASSERT_FALSE(infos.empty());
    // Once per wait, not once per frame: every lift waits a frame, and every touch after it.
    EXPECT_EQ(infos.size(), static_cast<std::size_t>(2 * TAPS - 1));
    EXPECT_EQ(infos.front(), "input: finger 0 ended waits for the next frame (it already changed in this one); the "
                             "touch and mouse events after it wait with it");
}

// A window's overlay answers the script's presses on it: the game never sees a taken press or
// what its finger does until it lifts, and still sees every press the overlay leaves alone.
TEST_F(InputTest, TheScriptTapFilterTakesPressesAwayFromTheGame) {
    struct Offer {
        Vector2 at;
        bool down;
        // Lets the whole list of offers be compared with one EXPECT_EQ.
        bool operator==(const Offer&) const = default;
    };
    std::vector<Offer> offers;
    // An overlay's button covers x < 100.
    input.SetScriptTapFilter([&](Vector2 at, bool down) {
        // Recorded before the answer is given, so presses the filter leaves to the game are listed
        // as well.
        offers.push_back({at, down});
        return at.x < 100;
    });
    // Finger 0 is taken at (50, 50), so its move to (600, 600) stays hidden from the game, and its
    // lift, written without a position, is offered at (50, 50). Finger 2's lift has a position and
    // is offered there, at (30, 30). Taking ends with the lift: finger 0 pressed again at x = 700
    // is left alone and reaches the game.
    input.SetScript(Script(R"({"events": [
        {"frame": 1, "touch": {"finger": 0, "phase": "began", "x": 50, "y": 50}},
        {"frame": 1, "touch": {"finger": 1, "phase": "began", "x": 500, "y": 500}},
        {"frame": 2, "touch": {"finger": 0, "phase": "moved", "x": 600, "y": 600}},
        {"frame": 2, "touch": {"finger": 1, "phase": "moved", "x": 60, "y": 60}},
        {"frame": 3, "touch": {"finger": 0, "phase": "ended"}},
        {"frame": 3, "touch": {"finger": 1, "phase": "ended"}},
        {"frame": 5, "touch": {"finger": 2, "phase": "began", "x": 20, "y": 20}},
        {"frame": 6, "touch": {"finger": 2, "phase": "moved", "x": 400, "y": 400}},
        {"frame": 7, "touch": {"finger": 2, "phase": "ended", "x": 30, "y": 30}},
        {"frame": 8, "touch": {"finger": 0, "phase": "began", "x": 700, "y": 700}}]})"));
    // What the game reads in each frame.
    std::vector<std::string> seen;
    // Counts from 1 so that i equals the frame numbers in the script.
    for (int i = 1; i <= 8; ++i) {
        // (10, 10) lies under the overlay's button, but the filter is asked only about script
        // touches, so finger 5 reaches the game and is missing from offers.
        if (i == 4) input.PushTouch(5, TouchPhase::Began, {10, 10});  // the window's, filtered where it arrives
        Frame();
        std::string frame;
        for (int t = 0; t < Input::touchCount(); ++t)
            frame += std::to_string(Input::GetTouch(t).fingerId) + " " + TouchPhaseName(Input::GetTouch(t).phase) + ";";
        seen.push_back(frame);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"1 began;", "1 moved;", "1 ended;", "5 began;", "5 stationary;",
                                              "5 stationary;", "5 stationary;", "5 stationary;0 began;"}));
    // A finger the game holds is not offered when it moves onto the overlay.
    EXPECT_EQ(offers, (std::vector<Offer>{{{50, 50}, true},
                                          {{500, 500}, true},
                                          {{50, 50}, false},
                                          {{20, 20}, true},
                                          {{30, 30}, false},
                                          {{700, 700}, true}}));
    EXPECT_TRUE(input.ScriptFinished());
}

// A pause cancels the fingers that are down, as a phone does: the game reads Canceled the
// frame after, then nothing; the mouse button behind finger 0 is let go; a resume brings none back.
TEST_F(InputTest, APauseCancelsTheTouchesInProgress) {
    input.PushTouch(3, TouchPhase::Began, {10, 10});
    // A press of button 0 is finger 0, so two touches are now down, in the order pushed: finger 3,
    // then finger 0.
    input.PushMouseButton(0, true, {50, 60});
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    h.NotifyPause(true);
    // Input is still worked through in a step of a paused host; otherwise the game could not read
    // the cancels.
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    h.NotifyPause(false);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);

    // A pause with no finger down cancels nothing later.
    h.NotifyPause(true);
    // Pushed after the pause and before the next frame, where a cancel left over from the pause
    // would catch it.
    input.PushTouch(1, TouchPhase::Began, {5, 5});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
}

}  // namespace
}  // namespace host
