/*
 * Turns the JSON text of an input timeline into a list of ScheduledInput, with a message for each
 * item or outer shape it refuses. Load reads the file and hands its text to Parse, which checks
 * the outer shape and passes the array items to one EventReader. The reader carries state from
 * item to item (latest time, latest frame, fingers down, paused), so the items must go through the
 * same reader in file order. An item yields either an event or one message, and a rejected item
 * leaves that state as it was.
 */
#include "host/input/InputScript.h"

#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "host/core/JsonParse.h"

namespace host {

namespace {

using nlohmann::json;

// What a value is, in the words of an error message.
std::string Describe(const json& value) {
    // Text is dumped with its quotes, so a "1" written where a number belongs reads as the text
    // "1" and not as the number 1.
    switch (value.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return value.get<bool>() ? "true" : "false";
    case json::value_t::string: return "the text " + value.dump();
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float: return "the number " + value.dump();
    case json::value_t::array: return "an array";
    case json::value_t::object: return "an object";
    default: return "a value of another kind";
    }
}

class EventReader {
public:
    EventReader(const std::string& source, std::vector<std::string>& errors) : source(source), errors(errors) {}

    // The checks run from the outside in: known members, one clock, one action, then the action's
    // value. The first that fails ends the read, so an item with several mistakes shows one at a
    // time.
    std::optional<ScheduledInput> Read(const json& item, int index) {
        where = source + ": events[" + std::to_string(index) + "]";
        if (!item.is_object()) return Fail("", "an object such as {\"t\": 1, \"touch\": {...}}", Describe(item));

        static const char* const ACTIONS[] = {"touch", "pause", "resume", "quit", "lowMemory", "dialogButton"};
        // Unknown members are refused before the actions are counted, so a misspelt "tuch" is
        // named in the message instead of being reported as no action at all.
        for (auto& [key, value] : item.items()) {
            bool known = key == "t" || key == "frame";
            for (const char* a : ACTIONS) known = known || key == a;
            if (!known)
                return Fail("", "only \"t\" or \"frame\" and one of \"touch\", \"pause\", \"resume\", \"quit\", \"lowMemory\", \"dialogButton\"",
                            "the member \"" + key + "\"");
        }

        ScheduledInput out;
        out.index = index;
        const bool hasT = item.contains("t"), hasFrame = item.contains("frame");
        if (hasT == hasFrame)
            return Fail("", "exactly one of \"t\" (seconds) or \"frame\"", hasT ? "both" : "neither");
        if (hasT) {
            const json& t = item["t"];
            if (!t.is_number() || !std::isfinite(t.get<double>()) || t.get<double>() < 0)
                return Fail(".t", "a number of seconds, 0 or more", Describe(t));
            out.clock = ScheduledInput::Clock::Realtime;
            out.time = t.get<double>();
            // Equal times pass, so several events may share a moment. Only earlier "t" events
            // count here: 1.0, then frame 200, then 0.8 fails against 1.0.
            if (lastTime && out.time < *lastTime)
                return Fail(".t", "a time no earlier than the event before (" + json(*lastTime).dump() + ")", Describe(t));
        } else {
            const json& f = item["frame"];
            // 200.0 is a floating-point value to the parser and is refused. 9223372036854775808,
            // one past the signed 64-bit range, comes out negative in the conversion and fails the
            // second test.
            if (!f.is_number_integer() || f.get<std::int64_t>() < 0)
                return Fail(".frame", "a whole frame number, 0 or more", Describe(f));
            out.clock = ScheduledInput::Clock::Frame;
            out.frame = f.get<std::int64_t>();
            if (lastFrame && out.frame < *lastFrame)
                return Fail(".frame", "a frame no earlier than the event before (" + std::to_string(*lastFrame) + ")",
                            Describe(f));
        }

        int actions = 0;
        for (const char* a : ACTIONS) actions += item.contains(a) ? 1 : 0;
        if (actions != 1)
            return Fail("", "exactly one of \"touch\", \"pause\", \"resume\", \"quit\", \"lowMemory\", \"dialogButton\"",
                        actions == 0 ? "none" : std::to_string(actions) + " of them");

        std::optional<InputEvent> event;
        if (item.contains("touch")) event = ReadTouch(item["touch"]);
        else if (item.contains("pause")) {
            const json& p = item["pause"];
            if (!p.is_boolean()) return Fail(".pause", "true (pause) or false (resume)", Describe(p));
            event = InputEvent::PauseEvent(p.get<bool>());
        } else if (item.contains("resume")) {
            if (!IsTrue(item["resume"])) return Fail(".resume", "true", Describe(item["resume"]));
            event = InputEvent::PauseEvent(false);
        } else if (item.contains("quit")) {
            if (!IsTrue(item["quit"])) return Fail(".quit", "true", Describe(item["quit"]));
            event = InputEvent::QuitEvent();
        } else if (item.contains("dialogButton")) {
            if (!IsTrue(item["dialogButton"])) return Fail(".dialogButton", "true", Describe(item["dialogButton"]));
            event = InputEvent::DialogButtonEvent();
        } else {
            if (!IsTrue(item["lowMemory"])) return Fail(".lowMemory", "true", Describe(item["lowMemory"]));
            event = InputEvent::LowMemoryEvent();
        }
        if (!event) return std::nullopt;
        // Uses paused as the earlier accepted events left it, and covers "pause": false as well.
        // After a pause at frame 100, a resume at frame 150 would wait for a count that stands
        // still.
        if (event->kind == InputEvent::Kind::Pause && !event->flag && paused && !hasT)
            return Fail(".frame", "\"t\" for a resume: frames do not count while paused", "a frame number");

        // Only a sound event moves the timeline and the fingers on.
        if (event->kind == InputEvent::Kind::Touch) {
            if (event->phase == TouchPhase::Began) down[event->finger] = index;
            else if (IsTouchOver(event->phase)) down.erase(event->finger);
        }
        if (event->kind == InputEvent::Kind::Pause) paused = event->flag;
        if (hasT) lastTime = out.time;
        else lastFrame = out.frame;
        out.event = *event;
        return out;
    }

private:
    // Only the literal true counts: "quit": false is reported rather than read as an event that
    // does nothing, and so is 1.
    static bool IsTrue(const json& v) { return v.is_boolean() && v.get<bool>(); }

    // Reads down but never changes it; Read updates it once the whole event is accepted.
    std::optional<InputEvent> ReadTouch(const json& touch) {
        if (!touch.is_object())
            return FailEvent(".touch", "an object with \"finger\", \"phase\", \"x\" and \"y\"", Describe(touch));
        for (auto& [key, value] : touch.items())
            if (key != "finger" && key != "phase" && key != "x" && key != "y")
                return FailEvent(".touch", "only \"finger\", \"phase\", \"x\" and \"y\"", "the member \"" + key + "\"");

        if (!touch.contains("finger")) return FailEvent(".touch.finger", "a finger id, 0 or more", "nothing");
        const json& finger = touch["finger"];
        // The range is tested on the 64-bit value, so the narrowing to int below loses nothing:
        // 4294967296 would become 0 there.
        if (!finger.is_number_integer() || finger.get<std::int64_t>() < 0 || finger.get<std::int64_t>() > 1000)
            return FailEvent(".touch.finger", "a finger id from 0 to 1000", Describe(finger));
        const int id = finger.get<int>();

        static const char* const PHASES = "one of \"began\", \"moved\", \"stationary\", \"ended\", \"canceled\"";
        if (!touch.contains("phase")) return FailEvent(".touch.phase", PHASES, "nothing");
        const json& phaseValue = touch["phase"];
        std::optional<TouchPhase> phase;
        if (phaseValue.is_string()) phase = ParseTouchPhase(phaseValue.get<std::string>());
        if (!phase) return FailEvent(".touch.phase", PHASES, Describe(phaseValue));

        const bool hasX = touch.contains("x"), hasY = touch.contains("y");
        const bool needsPosition = *phase == TouchPhase::Began || *phase == TouchPhase::Moved;
        if (*phase == TouchPhase::Stationary && (hasX || hasY))
            return FailEvent(".touch", "no position for a stationary finger (it stays where it is)",
                             hasX ? "\"x\"" : "\"y\"");
        // One coordinate alone is a mistake for an ended or canceled finger too: a lift with only
        // "x": 600 fails on the missing "y". After this block hasX therefore stands for both.
        if (needsPosition || hasX || hasY) {
            for (const char* axis : {"x", "y"}) {
                if (!touch.contains(axis))
                    return FailEvent(std::string(".touch.") + axis, "a position in pixels", "nothing");
                const json& v = touch[axis];
                if (!v.is_number() || !std::isfinite(v.get<double>()))
                    return FailEvent(std::string(".touch.") + axis, "a position in pixels", Describe(v));
            }
        }

        // A finger must be down before it moves or lifts, and up before it goes down again.
        const auto it = down.find(id);
        if (*phase == TouchPhase::Began && it != down.end())
            return FailEvent(".touch.phase", "\"began\" only for a finger that is up",
                             "finger " + std::to_string(id) + " still down since events[" + std::to_string(it->second) + "]");
        // A rejected "began" was not recorded, so later moves and the lift of that finger are
        // reported here as well.
        if (*phase != TouchPhase::Began && it == down.end())
            return FailEvent(".touch.phase", "\"began\" first: finger " + std::to_string(id) + " is not down",
                             phaseValue.dump());

        if (hasX)
            return InputEvent::TouchAt(id, *phase, Vector2{touch["x"].get<float>(), touch["y"].get<float>()});
        return InputEvent::TouchInPlace(id, *phase);
    }

    // For a bad time in the third item the message starts with the source name, then ":
    // events[2].t: expected". The nullopt_t result converts to an empty optional, so a caller can
    // report and return in one statement.
    std::nullopt_t Fail(const std::string& member, const std::string& expected, const std::string& found) {
        errors.push_back(where + member + ": expected " + expected + "; found " + found);
        return std::nullopt;
    }
    std::optional<InputEvent> FailEvent(const std::string& member, const std::string& expected, const std::string& found) {
        Fail(member, expected, found);
        return std::nullopt;
    }

    const std::string& source;
    std::vector<std::string>& errors;
    std::string where;
    // Empty until an event on that clock is accepted, so the first one has no order to meet. The
    // clocks are kept apart because seconds and frame counts cannot be compared.
    std::optional<double> lastTime;
    std::optional<std::int64_t> lastFrame;
    std::map<int, int> down;  // finger -> the event that put it down
    bool paused = false;
};

}  // namespace

// Text that is not JSON, or has no "events" array, gives one message and an empty script; past
// that point a bad item costs only itself.
InputScript::Result InputScript::Parse(std::string_view text, const std::string& source) {
    Result result;
    json root;
    if (auto bad = ParseJson(text, root)) {
        result.errors.push_back(source + ": line " + std::to_string(bad->line) + ", column " + std::to_string(bad->column) +
                                ": not valid JSON: " + bad->message);
        return result;
    }
    if (!root.is_object() || !root.contains("events")) {
        result.errors.push_back(source + ": expected an object with the member \"events\"; found " +
                                (root.is_object() ? std::string("an object without it") : Describe(root)));
        return result;
    }
    const json& list = root["events"];
    if (!list.is_array()) {
        result.errors.push_back(source + ": events: expected an array; found " + Describe(list));
        return result;
    }
    EventReader reader(source, result.errors);
    // The index passed is the place in the file, not in the kept list: if events[1] is rejected,
    // events[2] is stored second but still carries index 2.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (auto event = reader.Read(list[i], static_cast<int>(i))) result.script.events.push_back(*event);
    return result;
}

// An unreadable file gives one message and no events, the same form as a parse failure, so callers
// handle both alike.
InputScript::Result InputScript::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Result result;
        result.errors.push_back(file.string() + ": cannot be read");
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

}  // namespace host
