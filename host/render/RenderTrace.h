#pragma once
// `render` trace records, for the few presentation events a person reading a run wants to see
// (an effect started, an animation played, an animator trigger, a controller swapped); never
// anything per frame.

#include <nlohmann/json.hpp>
#include <string_view>

namespace host {

class Component;

// {"k": "render", "op": op, "object": path of the component's object, ...extra}. Without
// `extra` nothing is built unless a trace is written (an empty JSON object would allocate).
void EmitRenderRecord(std::string_view op, const Component& component, nlohmann::json extra = nullptr);

}  // namespace host
