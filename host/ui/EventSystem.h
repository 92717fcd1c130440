#pragma once
// Pointers and on-screen controls: whether a pointer or a finger is over a control, and taps
// that click buttons.
//
// A control is a shown element that takes pointers (an image or a button, or a text that asks
// for it) and whose rectangle holds the point. The queries work with or without an
// EventSystem in the host; the system adds the clicks: each frame, after the InputSystem
// (add it after that one), a finger that goes down on a button and comes up on the same button
// clicks it.

#include <vector>

#include "host/core/Host.h"
#include "host/core/Ref.h"
#include "host/math/Math.h"

namespace host {

class UiElement;
class Button;

class EventSystem : public System {
public:
    EventSystem() = default;

    // The mouse pointer (finger 0 while it is down, on a touch screen): false when there is none.
    static bool IsPointerOverGameObject();
    // A finger by id (-1: the mouse pointer), in this frame, including the frame it lifts.
    static bool IsPointerOverGameObject(int pointerId);
    // Whether a point of the screen (pixels) is over a control.
    static bool IsOverControl(Vector2 screenPoint);
    // The control drawn on top at a point, or null.
    static UiElement* ControlAt(Vector2 screenPoint);
    // Whether a finger that went down on the button is still down over it, so it shows pressed.
    static bool IsPressed(const Button& button);

    void OnInput() override;

private:
    struct Press {
        int finger;
        Ref<Button> button;
    };
    std::vector<Press> presses;
};

}  // namespace host
