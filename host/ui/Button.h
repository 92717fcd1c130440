#pragma once
// A button: onClick runs its listeners (those wired in content first, in order, then those
// added from code) when the button is clicked: a finger or the mouse goes down and comes up on
// it (see EventSystem), or Click() is called by a test or the window. A click is a `ui` trace
// record ({"op": "click", "object": path}). A button that is not interactable, or not on screen,
// ignores clicks but still covers what lies under it.

#include "host/core/Event.h"
#include "host/ui/UiElement.h"

namespace host {

class Button final : public UiElement {
    HOST_COMPONENT(Button)
public:
    Event onClick;

    bool interactable() const { return isInteractable; }
    void SetInteractable(bool value) { isInteractable = value; }

    // Clicks the button; false (and nothing runs) when it is not interactable or not on screen.
    bool Click();

    bool IsRaycastTarget() const override { return true; }
    void Fields(FieldVisitor& v) override;

private:
    bool isInteractable = true;
};

}  // namespace host
