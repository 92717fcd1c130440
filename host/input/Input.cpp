/*
 * Forwards each query to the InputSystem of the current host, looked up anew at every call, so
 * nothing is cached when the host changes.
 */
#include "host/input/Input.h"

#include "host/core/Host.h"
#include "host/input/InputSystem.h"

namespace host {

InputSystem* Input::System() {
    Host* h = Host::TryCurrent();
    return h ? h->GetSystem<InputSystem>() : nullptr;
}

int Input::touchCount() {
    auto* s = System();
    return s ? s->touchCount() : 0;
}

Touch Input::GetTouch(int index) {
    auto* s = System();
    // No Touch can stand for none, so this throws; a loop bounded by touchCount() gets 0 and never
    // arrives here.
    if (!s) throw std::out_of_range("Input::GetTouch(" + std::to_string(index) + "): there are no touches");
    return s->GetTouch(index);
}

bool Input::GetMouseButton(int button) {
    auto* s = System();
    return s && s->GetMouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
    auto* s = System();
    return s && s->GetMouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    auto* s = System();
    return s && s->GetMouseButtonUp(button);
}
Vector2 Input::mousePosition() {
    auto* s = System();
    return s ? s->mousePosition() : Vector2{0, 0};
}

}  // namespace host
