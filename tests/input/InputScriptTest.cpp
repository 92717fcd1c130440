// Reading input scripts: the events they hold and the reports on mistakes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "host/input/InputScript.h"

namespace host {
namespace {

// These tests turn JSON text into a script of scheduled input events and check both halves of the
// result: the events and the list of error messages. One sound script is read back field by field,
// then a table of scripts with a single mistake each pins the whole message and the number of
// events that survive. The last tests put two mistakes in one script and read from disk. Errors
// and events come back together, so a faulty event costs itself and not its sound neighbours.
TEST(InputScript, ReadsEveryKindOfEvent) {
    const auto result = InputScript::Parse(R"({"events": [
        {"t": 0.5, "touch": {"finger": 2, "phase": "began", "x": 540, "y": 900.5}},
        {"t": 0.5, "touch": {"finger": 2, "phase": "stationary"}},
        {"frame": 3, "touch": {"finger": 2, "phase": "canceled", "x": 1, "y": 2}},
        {"t": 1.0, "pause": true},
        {"t": 1.5, "pause": false},
        {"t": 1.5, "resume": true},
        {"t": 2, "lowMemory": true},
        {"t": 2.5, "dialogButton": true},
        {"t": 3, "quit": true}]})",
                                           "in.json");
    // The text after << is evaluated only when the assertion fails, so front() is not called on
    // the empty error list of a good parse.
    ASSERT_TRUE(result.Ok()) << result.errors.front();
    const auto& e = result.script.Events();
    ASSERT_EQ(e.size(), 9u);
    // The member that gives the time picks the clock: "t" means Realtime and fills time, "frame"
    // means Frame and fills frame. One script may mix the two, as the third event does here.
    EXPECT_EQ(e[0].clock, ScheduledInput::Clock::Realtime);
    EXPECT_DOUBLE_EQ(e[0].time, 0.5);
    EXPECT_EQ(e[0].event.kind, InputEvent::Kind::Touch);
    EXPECT_EQ(e[0].event.finger, 2);
    EXPECT_EQ(e[0].event.phase, TouchPhase::Began);
    // 540 and 900.5 both have exact float values, so the position needs no tolerance.
    EXPECT_EQ(e[0].event.position, Vector2(540, 900.5f));
    // hasPosition tells a touch written without x and y from one placed at some point. The
    // canceled touch below does give x and y, and keeps them.
    EXPECT_FALSE(e[1].event.hasPosition);
    EXPECT_EQ(e[2].clock, ScheduledInput::Clock::Frame);
    EXPECT_EQ(e[2].frame, 3);
    EXPECT_EQ(e[2].event.phase, TouchPhase::Canceled);
    EXPECT_TRUE(e[2].event.hasPosition);
    // Pause and resume share one kind, told apart by flag. "pause": false and "resume": true
    // therefore read back the same: kind Pause with flag false.
    EXPECT_EQ(e[3].event.kind, InputEvent::Kind::Pause);
    EXPECT_TRUE(e[3].event.flag);
    EXPECT_FALSE(e[4].event.flag);
    EXPECT_EQ(e[5].event.kind, InputEvent::Kind::Pause);
    EXPECT_FALSE(e[5].event.flag);
    EXPECT_EQ(e[6].event.kind, InputEvent::Kind::LowMemory);
    EXPECT_EQ(e[7].event.kind, InputEvent::Kind::DialogButton);
    EXPECT_EQ(e[8].event.kind, InputEvent::Kind::Quit);
}

// One row of the table. The name becomes the suffix of the test's name, so it has to be unique and
// made of letters and digits.
struct BadScript {
    const char* name;
    const char* text;
    const char* error;     // the whole message
    // Counts what is left in the script after the faulty event is dropped: 1 for a good touch
    // followed by the number 7, and 0 when the text is not JSON at all.
    std::size_t kept;      // sound events that remain
};

class InputScriptErrors : public ::testing::TestWithParam<BadScript> {};

TEST_P(InputScriptErrors, ReportsWhereWhatWasExpectedAndWhatWasFound) {
    const auto result = InputScript::Parse(GetParam().text, "in.json");
    std::string all;
    for (const auto& e : result.errors) all += e + "\n";
    // One mistake must give one report, with no follow-on errors from the same event. The joined
    // text shows whatever else was reported, and stopping here keeps errors[0] below from reading
    // an empty list.
    ASSERT_EQ(result.errors.size(), 1u) << all;
    EXPECT_EQ(result.errors[0], GetParam().error);
    EXPECT_EQ(result.script.Events().size(), GetParam().kept);
}

// A macro and not a constant, because adjacent string literals are joined only at compile time. It
// puts finger 0 down at time 0 as events[0], so a row can place its mistake in events[1] or later.
#define DOWN0 R"({"t": 0, "touch": {"finger": 0, "phase": "began", "x": 1, "y": 1}})"

// Columns count from 1 and name the last character read: in NotJson the second comma is column 11,
// and 1e999 fills columns 9 to 13 and is reported at 13. BeganTwice has both events at time 0 and
// gets only the phase error, since an equal time is not an earlier one. In EndedTwice the finger
// goes down at 0 and up at 1, so only the lift at 2 is refused and two events are kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputScriptErrors,
    ::testing::Values(
        BadScript{"NotJson", "{\"events\": [\n  {\"t\": 1,, }]}",
                  "in.json: line 2, column 11: not valid JSON: syntax error while parsing object key - unexpected ','; expected string literal",
                  0},
        BadScript{"NumberTooLargeForADouble", "{\"events\": [\n  {\"t\": 1e999, \"quit\": true}]}",
                  "in.json: line 2, column 13: not valid JSON: number overflow parsing '1e999'", 0},
        BadScript{"NoEvents", R"({"touches": []})", "in.json: expected an object with the member \"events\"; found an object without it", 0},
        BadScript{"EventsNotAList", R"({"events": 5})", "in.json: events: expected an array; found the number 5", 0},
        BadScript{"EventNotAnObject", R"({"events": [)" DOWN0 R"(, 7]})",
                  "in.json: events[1]: expected an object such as {\"t\": 1, \"touch\": {...}}; found the number 7", 1},
        BadScript{"NoTime", R"({"events": [{"quit": true}]})",
                  "in.json: events[0]: expected exactly one of \"t\" (seconds) or \"frame\"; found neither", 0},
        BadScript{"TwoClocks", R"({"events": [{"t": 1, "frame": 2, "quit": true}]})",
                  "in.json: events[0]: expected exactly one of \"t\" (seconds) or \"frame\"; found both", 0},
        BadScript{"NegativeTime", R"({"events": [{"t": -1, "quit": true}]})",
                  "in.json: events[0].t: expected a number of seconds, 0 or more; found the number -1", 0},
        BadScript{"TimeAsText", R"({"events": [{"t": "1s", "quit": true}]})",
                  "in.json: events[0].t: expected a number of seconds, 0 or more; found the text \"1s\"", 0},
        BadScript{"TimeGoesBack", R"({"events": [{"t": 2, "lowMemory": true}, {"t": 1.5, "quit": true}]})",
                  "in.json: events[1].t: expected a time no earlier than the event before (2.0); found the number 1.5", 1},
        BadScript{"FrameNotWhole", R"({"events": [{"frame": 2.5, "quit": true}]})",
                  "in.json: events[0].frame: expected a whole frame number, 0 or more; found the number 2.5", 0},
        BadScript{"MisspeltMember", R"({"events": [{"t": 1, "tuch": {}}]})",
                  "in.json: events[0]: expected only \"t\" or \"frame\" and one of \"touch\", \"pause\", \"resume\", \"quit\", \"lowMemory\", \"dialogButton\"; found the member \"tuch\"",
                  0},
        BadScript{"TwoActions", R"({"events": [{"t": 1, "pause": true, "quit": true}]})",
                  "in.json: events[0]: expected exactly one of \"touch\", \"pause\", \"resume\", \"quit\", \"lowMemory\", \"dialogButton\"; found 2 of them",
                  0},
        BadScript{"UnknownPhase", R"({"events": [{"t": 1, "touch": {"finger": 0, "phase": "pressed", "x": 1, "y": 1}}]})",
                  "in.json: events[0].touch.phase: expected one of \"began\", \"moved\", \"stationary\", \"ended\", \"canceled\"; found the text \"pressed\"",
                  0},
        BadScript{"NegativeFinger", R"({"events": [{"t": 1, "touch": {"finger": -1, "phase": "began", "x": 1, "y": 1}}]})",
                  "in.json: events[0].touch.finger: expected a finger id from 0 to 1000; found the number -1", 0},
        BadScript{"NoFinger", R"({"events": [{"t": 1, "touch": {"phase": "began", "x": 1, "y": 1}}]})",
                  "in.json: events[0].touch.finger: expected a finger id, 0 or more; found nothing", 0},
        BadScript{"BeganWithoutY", R"({"events": [{"t": 1, "touch": {"finger": 0, "phase": "began", "x": 1}}]})",
                  "in.json: events[0].touch.y: expected a position in pixels; found nothing", 0},
        BadScript{"PositionAsText", R"({"events": [{"t": 1, "touch": {"finger": 0, "phase": "began", "x": "left", "y": 1}}]})",
                  "in.json: events[0].touch.x: expected a position in pixels; found the text \"left\"", 0},
        BadScript{"StationaryWithPosition", R"({"events": [)" DOWN0 R"(, {"t": 1, "touch": {"finger": 0, "phase": "stationary", "x": 3, "y": 3}}]})",
                  "in.json: events[1].touch: expected no position for a stationary finger (it stays where it is); found \"x\"", 1},
        BadScript{"MovedBeforeBegan", R"({"events": [{"t": 1, "touch": {"finger": 1, "phase": "moved", "x": 1, "y": 1}}]})",
                  "in.json: events[0].touch.phase: expected \"began\" first: finger 1 is not down; found \"moved\"", 0},
        BadScript{"BeganTwice", R"({"events": [)" DOWN0 R"(, )" DOWN0 R"(]})",
                  "in.json: events[1].touch.phase: expected \"began\" only for a finger that is up; found finger 0 still down since events[0]",
                  1},
        BadScript{"EndedTwice", R"({"events": [)" DOWN0 R"(, {"t": 1, "touch": {"finger": 0, "phase": "ended"}}, {"t": 2, "touch": {"finger": 0, "phase": "ended"}}]})",
                  "in.json: events[2].touch.phase: expected \"began\" first: finger 0 is not down; found \"ended\"", 2},
        BadScript{"UnknownTouchMember", R"({"events": [{"t": 1, "touch": {"finger": 0, "phase": "began", "x": 1, "y": 1, "z": 0}}]})",
                  "in.json: events[0].touch: expected only \"finger\", \"phase\", \"x\" and \"y\"; found the member \"z\"", 0},
        BadScript{"ResumeFalse", R"({"events": [{"t": 1, "resume": false}]})",
                  "in.json: events[0].resume: expected true; found false", 0},
        BadScript{"ResumeByFrameWhilePaused", R"({"events": [{"frame": 5, "pause": true}, {"frame": 9, "resume": true}]})",
                  "in.json: events[1].frame: expected \"t\" for a resume: frames do not count while paused; found a frame number", 1},
        BadScript{"PauseAsText", R"({"events": [{"t": 1, "pause": "yes"}]})",
                  "in.json: events[0].pause: expected true (pause) or false (resume); found the text \"yes\"", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The second event has an unknown phase and the third has a number where quit wants true. Both are
// reported in the order of the script, and parsing goes on to the lift behind them.
TEST(InputScript, EveryMistakeIsReportedAndTheSoundEventsKept) {
    const auto result = InputScript::Parse(R"({"events": [
        {"t": 0, "touch": {"finger": 0, "phase": "began", "x": 1, "y": 1}},
        {"t": 1, "touch": {"finger": 0, "phase": "lifted"}},
        {"t": 2, "quit": 1},
        {"t": 3, "touch": {"finger": 0, "phase": "ended"}}]})",
                                           "in.json");
    ASSERT_EQ(result.errors.size(), 2u);
    // Only the place is searched for here; the table above pins the full wording.
    EXPECT_NE(result.errors[0].find("events[1].touch.phase"), std::string::npos);
    EXPECT_NE(result.errors[1].find("events[2].quit"), std::string::npos);
    ASSERT_EQ(result.script.Events().size(), 2u);
    // index is the event's place in the JSON list, not among the kept events: the second kept
    // event was the fourth written, so it has index 3.
    EXPECT_EQ(result.script.Events()[1].index, 3);  // the lift still finds its finger down
}

TEST(InputScript, LoadsAFileAndNamesAMissingOne) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("lancer_input_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "taps.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load opens it.
    std::ofstream(file) << R"({"events": [{"frame": 1, "lowMemory": true}]})";
    const auto loaded = InputScript::Load(file);
    EXPECT_TRUE(loaded.Ok());
    EXPECT_EQ(loaded.script.Events().size(), 1u);

    // A file that is not there gives an ordinary result with one error, not an exception. The
    // message starts with the full path, where Parse uses the name handed to it.
    const auto missing = InputScript::Load(dir / "none.json");
    ASSERT_EQ(missing.errors.size(), 1u);
    EXPECT_EQ(missing.errors[0], (dir / "none.json").string() + ": cannot be read");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace host
