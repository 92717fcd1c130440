#pragma once
// The timeline of `lancer sim --input FILE`: touches and lifecycle events at times.
//
//   {"events": [
//     {"t": 0.5, "touch": {"finger": 0, "phase": "began", "x": 540, "y": 900}},
//     {"t": 0.8, "touch": {"finger": 0, "phase": "moved", "x": 600, "y": 900}},
//     {"t": 0.9, "touch": {"finger": 0, "phase": "ended"}},
//     {"t": 1.0, "pause": true},
//     {"t": 1.5, "resume": true},
//     {"frame": 200, "lowMemory": true},
//     {"t": 3, "quit": true}]}
//
// "t" is seconds of the unscaled clock (realtimeSinceStartup), "frame" a frame count; each event
// has one of them. Events run in file order, each once its time has come, so a timeline may mix
// the two clocks (a touch may wait a frame for its finger, and the touches after it with it;
// see InputSystem.h). Frames do not count while the application is paused, so a resume is given
// with "t". Positions are pixels from the bottom-left corner. "x" and "y" are needed when
// a finger begins or moves; an ended or canceled finger may leave them out to lift where it was.
//
// Every mistake is reported with the file, the event and what was expected and found; the
// events that are sound are kept, so a run can still go on.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "host/input/InputEvent.h"

namespace host {

struct ScheduledInput {
    enum class Clock { Realtime, Frame };
    Clock clock = Clock::Realtime;
    double time = 0;          // Realtime: seconds
    std::int64_t frame = 0;   // Frame: frame count
    InputEvent event;
    int index = 0;            // position in the file's "events", for messages
};

class InputScript {
public:
    struct Result;

    // `source` names the text in messages (the file name).
    static Result Parse(std::string_view text, const std::string& source);
    static Result Load(const std::filesystem::path& file);

    const std::vector<ScheduledInput>& Events() const { return events; }
    bool Empty() const { return events.empty(); }

private:
    std::vector<ScheduledInput> events;
};

struct InputScript::Result {
    InputScript script;
    std::vector<std::string> errors;
    bool Ok() const { return errors.empty(); }
};

}  // namespace host
