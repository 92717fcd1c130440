/*
 * Runs a button's click: nothing happens unless it is interactable and shown, and the trace record
 * goes out before the listeners run, so records they emit follow it.
 */
#include "host/ui/Button.h"

#include "host/core/ComponentRegistry.h"
#include "host/core/Object.h"
#include "host/core/Trace.h"

namespace host {

HOST_REGISTER_COMPONENT(Button);

bool Button::Click() {
    if (!isInteractable || !shown()) return false;
    if (auto* t = Trace::Recording()) t->Emit("ui", {{"op", "click"}, {"object", gameObject().Path()}});
    onClick.Invoke();
    return true;
}

void Button::Fields(FieldVisitor& v) {
    v("interactable", isInteractable);
    v("onClick", onClick);
}

}  // namespace host
