#pragma once
// What components read: the touches and the mouse of the current frame, from the InputSystem
// of the current host. Without one there are no touches and no buttons held.

#include "host/input/Touch.h"
#include "host/math/Math.h"

namespace host {

class InputSystem;

class Input {
public:
    static int touchCount();
    // Throws std::out_of_range when index is not below touchCount().
    static Touch GetTouch(int index);

    // The mouse is finger 0 (button 0); buttons 1 and 2 are the right and middle buttons.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();

    // The current host's input system, or null.
    static InputSystem* System();
};

}  // namespace host
