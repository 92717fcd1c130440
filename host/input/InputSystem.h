#pragma once
// The touch state of a run. Events come from an input script (timed) and from the window or a
// test (PushTouch and friends, applied at the start of the next frame); OnInput, the first
// thing of every frame, applies what is due:
//
// - a finger that goes down reads Began in that frame; a finger that is down and was not moved
//   reads Stationary; moved, Moved; lifted, Ended or Canceled, and it is gone the frame after;
// - a finger changes phase at most once a frame: a lift in the same frame as the touch down
//   (a quick tap) waits for the next frame, and so do the touch and mouse events queued after
//   it, so the game always sees the Began; each wait is logged. Scripted events come before
//   the pushed ones of the same frame;
// - the mouse is finger 0: mouse button 0 drives finger 0, and finger 0 drives button 0 and
//   the mouse position; buttons 1 and 2 are plain buttons;
// - pause, resume, quit and low-memory events go to the host's lifecycle notifications at
//   their time, never held behind a waiting touch;
// - a pause cancels every finger that is down, as a phone does: the next frame reads them
//   Canceled, and they are gone the frame after.
//
// Main thread only: the window pumps its events there.

#include <cstdint>
#include <functional>
#include <vector>

#include "host/core/Host.h"
#include "host/input/InputEvent.h"
#include "host/input/InputScript.h"
#include "host/input/Touch.h"

namespace host {

class InputSystem : public System {
public:
    static constexpr int MOUSE_BUTTONS = 3;

    explicit InputSystem(Host& host);

    void OnInput() override;
    void OnPause(bool paused) override;

    // ---- sources ----
    // Replaces the timeline; its events run as their times come (unscaled clock or frame count).
    void SetScript(InputScript script);
    // Loads a script file; every problem in it is logged as an error, the sound events still run.
    bool LoadScript(const std::filesystem::path& file);
    bool ScriptFinished() const {
        return pointerCursor >= pointerEvents.size() && lifecycleCursor >= lifecycleEvents.size();
    }
    // Scripted or pushed events not applied yet: not due, or waiting for a free frame.
    std::size_t PendingEvents() const {
        return pointerEvents.size() - pointerCursor + lifecycleEvents.size() - lifecycleCursor + waiting.size() +
               pushed.size();
    }

    // What lies over the game in a window (an ad's close button, a consent form) answers the
    // script's presses as it answers the window's: a press the filter takes never reaches the
    // game, nor does anything that finger does until it lifts; the lift is offered too.
    // Positions as the game sees them. The window's own events are filtered where they arrive.
    using TapFilter = std::function<bool(Vector2 position, bool down)>;
    void SetScriptTapFilter(TapFilter filter) { scriptTapFilter = std::move(filter); }

    void Push(const InputEvent& event) { pushed.push_back(event); }
    void PushTouch(int fingerId, TouchPhase phase, Vector2 position) { Push(InputEvent::TouchAt(fingerId, phase, position)); }
    void PushMouseButton(int button, bool down, Vector2 position) { Push(InputEvent::MouseButtonAt(button, down, position)); }
    void PushMouseMove(Vector2 position) { Push(InputEvent::MouseMoveTo(position)); }

    // ---- state of this frame ----
    int touchCount() const { return static_cast<int>(touches.size()); }
    // Touches in the order their fingers went down. Throws std::out_of_range past touchCount().
    const Touch& GetTouch(int index) const;
    // The touch of a finger, or null when that finger is not on the screen this frame.
    const Touch* FindTouch(int fingerId) const;

    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vector2 mousePosition() const { return mouse; }
    // Whether there is a pointer on the screen: a mouse that has moved, or finger 0 while down.
    bool pointerPresent() const { return mouseFromDevice || FindTouch(0) != nullptr; }

private:
    struct FingerState {
        Touch touch;
        Vector2 frameStart{0, 0};  // position at the start of this frame, for deltaPosition
        bool changedThisFrame = false;
    };

    // Applies one event; false when it has to wait for the next frame.
    bool Apply(const InputEvent& event);
    void LogWait(const InputEvent& held) const;
    bool ApplyTouch(const InputEvent& event);
    bool ApplyMouseButton(const InputEvent& event);
    FingerState* Finger(int fingerId);
    bool Due(const ScheduledInput& item) const;

    Host& host;
    // Applies the scripted events that are due, in file order; returns the pointer event that
    // has to wait, if one does (the scripted pointer events after it stay where they are).
    const InputEvent* ApplyScript();
    // True when the scripted touch is, or belongs to, a press the tap filter took.
    bool TakenByTapFilter(const InputEvent& event);

    InputScript script;
    // The script's touch and mouse events, and its other events, by position in the script:
    // a touch that waits holds back only the first list.
    std::vector<std::uint32_t> pointerEvents, lifecycleEvents;
    std::size_t pointerCursor = 0, lifecycleCursor = 0;
    std::vector<InputEvent> pushed;   // since the last frame
    std::vector<InputEvent> waiting;  // pushed events held over from the last frame
    std::vector<InputEvent> batch;    // this frame's events, in order

    TapFilter scriptTapFilter;
    struct TakenPress {
        int finger;
        Vector2 at;  // where it went down, for a lift that gives no position
    };
    std::vector<TakenPress> takenPresses;

    std::vector<FingerState> fingers;  // in the order they went down
    std::vector<Touch> touches;        // what the game reads, same order

    struct Button {
        bool held = false, down = false, up = false, changed = false;
    };
    Button buttons[MOUSE_BUTTONS];  // [0] unused: button 0 is finger 0
    Vector2 mouse{0, 0};
    bool mouseFromDevice = false;
    bool cancelFingers = false;  // a pause came: the fingers down are cancelled next frame
};

}  // namespace host
