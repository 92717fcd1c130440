#pragma once
// Pointers and on-screen controls: whether a pointer or a finger is over a control, and taps
// that click buttons.
//
// A control is a shown element that takes pointers (an image or a button, or a text that asks
// for it) and whose rectangle holds the point. The queries work with or without an
// EventSystem in the host; the system adds the clicks: each frame, after the InputSystem
// (add it after that one), a finger that goes down on a button and comes up on the same button
// clicks it.

#include <cstdint>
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
    // With an EventSystem, the answer for a pointer is worked out once a frame: many components
    // ask each frame, and the layout is walked for every shown element.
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

    // This frame's answers, by pointer and point (a pointer does not move within a frame).
    struct OverAnswer {
        std::int64_t frame = -1;
        int pointerId = 0;
        Vector2 point;
        bool over = false;
    };
    static constexpr int REMEMBERED_POINTERS = 4;
    OverAnswer answers[REMEMBERED_POINTERS];
    int nextAnswer = 0;
    bool OverControlInFrame(std::int64_t frame, int pointerId, Vector2 point);
};

}  // namespace host
