#pragma once
// One thing that happens to the application from outside: a finger, the mouse, or a lifecycle
// notification from the platform. Input scripts and the window feed these to the InputSystem.

#include "host/input/Touch.h"
#include "host/math/Math.h"

namespace host {

struct InputEvent {
    enum class Kind { Touch, MouseButton, MouseMove, Pause, Quit, LowMemory, DialogButton };

    Kind kind = Kind::Touch;
    int finger = 0;                        // touch: finger id; mouse button: 0 left, 1 right, 2 middle
    TouchPhase phase = TouchPhase::Began;  // touch only
    bool hasPosition = false;              // ended, canceled and stationary touches may leave it out
    Vector2 position{0, 0};
    bool flag = false;                     // pause: true pauses, false resumes; mouse button: down

    static InputEvent TouchAt(int finger, TouchPhase phase, Vector2 position) {
        InputEvent e;
        e.kind = Kind::Touch;
        e.finger = finger;
        e.phase = phase;
        e.hasPosition = true;
        e.position = position;
        return e;
    }
    // A touch that keeps its last position (ended, canceled or stationary).
    static InputEvent TouchInPlace(int finger, TouchPhase phase) {
        InputEvent e;
        e.kind = Kind::Touch;
        e.finger = finger;
        e.phase = phase;
        return e;
    }
    static InputEvent MouseButtonAt(int button, bool down, Vector2 position) {
        InputEvent e;
        e.kind = Kind::MouseButton;
        e.finger = button;
        e.flag = down;
        e.hasPosition = true;
        e.position = position;
        return e;
    }
    static InputEvent MouseMoveTo(Vector2 position) {
        InputEvent e;
        e.kind = Kind::MouseMove;
        e.hasPosition = true;
        e.position = position;
        return e;
    }
    static InputEvent PauseEvent(bool paused) {
        InputEvent e;
        e.kind = Kind::Pause;
        e.flag = paused;
        return e;
    }
    static InputEvent QuitEvent() {
        InputEvent e;
        e.kind = Kind::Quit;
        return e;
    }
    static InputEvent LowMemoryEvent() {
        InputEvent e;
        e.kind = Kind::LowMemory;
        return e;
    }
    static InputEvent DialogButtonEvent() {
        InputEvent e;
        e.kind = Kind::DialogButton;
        return e;
    }
};

// Touches and the mouse: the events that keep their order among themselves.
inline bool IsPointerEvent(const InputEvent& event) {
    return event.kind == InputEvent::Kind::Touch || event.kind == InputEvent::Kind::MouseButton ||
           event.kind == InputEvent::Kind::MouseMove;
}

}  // namespace host
