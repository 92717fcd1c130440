/*
 * Builds a trace record only while a trace is recording, and merges the caller's extra fields into
 * it.
 */
#include "host/render/RenderTrace.h"

#include "host/core/Object.h"
#include "host/core/Trace.h"

namespace host {

void EmitRenderRecord(std::string_view op, const Component& component, nlohmann::json extra) {
    Trace* t = Trace::Recording();
    if (!t) return;
    nlohmann::json record{{"op", op}, {"object", component.gameObject().Path()}};
    // The null default is skipped here; an extra key named "op" or "object" would replace the
    // standard one.
    if (extra.is_object())
        for (auto& [key, value] : extra.items()) record[key] = std::move(value);
    t->Emit("render", std::move(record));
}

}  // namespace host
