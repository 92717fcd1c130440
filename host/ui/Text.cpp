/*
 * Stores a label's text and traces the change; setting the same text again returns early, so a
 * component may do it every frame without adding records.
 */
#include "host/ui/Text.h"

#include "host/core/ComponentRegistry.h"
#include "host/core/Object.h"
#include "host/core/Trace.h"

namespace host {

HOST_REGISTER_COMPONENT(Text);

void Text::SetText(std::string text) {
    if (text == value) return;
    value = std::move(text);
    if (auto* t = Trace::Recording()) t->Emit("ui", {{"op", "text"}, {"object", gameObject().Path()}, {"text", value}});
}

void Text::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v("text", value);
    v("fontSize", size);
    v("alignment", anchor);
}

}  // namespace host
