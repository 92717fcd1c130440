/*
 * Finds the shown element under a point and turns a touch that begins and ends on one button into
 * a click. The static queries walk the shown elements; the system itself keeps just the open
 * presses and a few remembered answers. ControlAt picks the topmost hit and ButtonAt climbs from
 * it to a button, and both OnInput and IsPressed go through that, so whatever control covers a
 * button also blocks it.
 */
#include "host/ui/EventSystem.h"

#include <algorithm>
#include <optional>

#include "host/core/Log.h"
#include "host/core/Object.h"
#include "host/input/Input.h"
#include "host/input/InputSystem.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/UiElement.h"

namespace host {

namespace {

// Drawing order of an element: by its canvas's sorting order, then the later in the hierarchy
// (depth first) over the earlier, children over their parents.
struct DrawOrder {
    int sortingOrder = 0;
    std::vector<int> path;  // root index, then sibling indices down to the object

    // Collects sibling indices on the way up, adds the root's index, then reverses the list so the
    // root comes first: sibling 3 under sibling 1 of root 2 gives {2, 1, 3}. Without a canvas the
    // sorting order stays 0.
    explicit DrawOrder(const UiElement& e) {
        const Object& o = e.gameObject();
        if (const Canvas* c = o.GetComponentInParent<Canvas>()) sortingOrder = c->sortingOrder();
        const Transform* t = &o.transform();
        for (; t->parent(); t = t->parent()) path.push_back(t->GetSiblingIndex());
        const auto& roots = o.host().Roots();
        const auto it = std::find(roots.begin(), roots.end(), &t->gameObject());
        path.push_back(static_cast<int>(it - roots.begin()));
        std::reverse(path.begin(), path.end());
    }
    bool Below(const DrawOrder& other) const {
        if (sortingOrder != other.sortingOrder) return sortingOrder < other.sortingOrder;
        // Vectors compare item by item and a prefix comes first, so a parent {2, 1} is below its
        // child {2, 1, 3}, which is below {2, 2}.
        return path < other.path;
    }
};

bool Hit(const UiElement& e, Vector2 point) {
    return e.IsRaycastTarget() && e.isActiveAndEnabled() && e.ScreenRect().Contains(point);
}

Button* ButtonAt(Vector2 point) {
    UiElement* control = EventSystem::ControlAt(point);
    return control ? control->gameObject().GetComponentInParent<Button>() : nullptr;
}

}  // namespace

bool EventSystem::IsOverControl(Vector2 point) {
    for (const UiElement* e : UiElement::ShownElements())
        if (Hit(*e, point)) return true;
    return false;
}

UiElement* EventSystem::ControlAt(Vector2 point) {
    UiElement* top = nullptr;
    std::optional<DrawOrder> topOrder;
    for (UiElement* e : UiElement::ShownElements()) {
        if (!Hit(*e, point)) continue;
        DrawOrder order(*e);
        // On equal order the later element wins, as two elements on one object have the same path.
        // topOrder is set together with top, so it holds a value whenever it is read.
        if (!top || !order.Below(*topOrder)) {
            top = e;
            topOrder = std::move(order);
        }
    }
    return top;
}

// A press outlives the finger sliding off its button, so the position is tested again here: the
// button shows released while the finger is elsewhere and pressed once it slides back.
bool EventSystem::IsPressed(const Button& button) {
    const Host* host = Host::TryCurrent();
    const EventSystem* system = host ? host->GetSystem<EventSystem>() : nullptr;
    const InputSystem* input = Input::System();
    if (!system || !input) return false;
    for (const Press& p : system->presses) {
        if (p.button.Get() != &button) continue;
        const Touch* touch = input->FindTouch(p.finger);
        if (touch && ButtonAt(touch->position) == &button) return true;
    }
    return false;
}

bool EventSystem::IsPointerOverGameObject() { return IsPointerOverGameObject(-1); }

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    const InputSystem* input = Input::System();
    if (!input) return false;
    Vector2 point;
    // Every negative id takes the mouse path, not just -1.
    if (pointerId < 0) {
        if (!input->pointerPresent()) return false;
        point = input->mousePosition();
    } else {
        const Touch* touch = input->FindTouch(pointerId);
        if (!touch) return false;
        point = touch->position;
    }
    Host* host = Host::TryCurrent();
    EventSystem* system = host ? host->GetSystem<EventSystem>() : nullptr;
    return system ? system->OverControlInFrame(host->Clocks().frameCount, pointerId, point) : IsOverControl(point);
}

// The answers form a ring. Old ones need no clearing, since the frame is part of the key; a fifth
// different question in one frame overwrites the oldest answer, which at worst is worked out
// again.
bool EventSystem::OverControlInFrame(std::int64_t frame, int pointerId, Vector2 point) {
    for (const OverAnswer& a : answers)
        if (a.frame == frame && a.pointerId == pointerId && a.point == point) return a.over;
    OverAnswer& a = answers[nextAnswer];
    nextAnswer = (nextAnswer + 1) % REMEMBERED_POINTERS;
    a = {frame, pointerId, point, IsOverControl(point)};
    return a.over;
}

void EventSystem::OnInput() {
    const InputSystem* input = Input::System();
    if (!input) return;
    // A press lasts while its finger is on the screen.
    std::erase_if(presses, [&](const Press& p) { return !p.button || !input->FindTouch(p.finger); });
    for (int i = 0; i < input->touchCount(); ++i) {
        const Touch& touch = input->GetTouch(i);
        if (touch.phase == TouchPhase::Began) {
            // A finger that goes down elsewhere leaves no press, so sliding onto a button and
            // lifting does not click it. Whether the button is interactable is left to Click().
            if (Button* b = ButtonAt(touch.position)) presses.push_back({touch.fingerId, Ref<Button>(b)});
        } else if (IsTouchOver(touch.phase)) {
            auto it = std::find_if(presses.begin(), presses.end(), [&](const Press& p) { return p.finger == touch.fingerId; });
            if (it == presses.end()) continue;
            // Copied because the erase invalidates the iterator. The press is gone before any
            // listener runs, so it does not linger if one throws.
            Ref<Button> pressed = it->button;
            presses.erase(it);
            // A touch that is over in any phase but Ended just drops its press. The reference is
            // tested again because a click handled earlier in this loop may have removed the
            // button.
            if (touch.phase == TouchPhase::Ended && pressed && ButtonAt(touch.position) == pressed.Get()) {
                // A failing listener must not take the frame down with it.
                try {
                    pressed->Click();
                } catch (const std::exception& e) {
                    Log::Error("onClick of " + pressed->gameObject().Path() + " failed: " + e.what());
                }
            }
        }
    }
}

}  // namespace host
