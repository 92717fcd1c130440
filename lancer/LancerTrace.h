#pragma once
// The lancer's `lancer` trace records, shared by its input, sweep and power-up files.

#include <nlohmann/json.hpp>

#include "host/core/Trace.h"
#include "host/math/Math.h"

namespace lancer {

inline void TraceLancer(const char* op, nlohmann::json fields = nlohmann::json::object()) {
    if (auto* trace = host::Trace::Current()) {
        fields["op"] = op;
        trace->Emit("lancer", std::move(fields));
    }
}

inline nlohmann::json TracePoint(const host::Vector3& p) { return nlohmann::json::array({p.x, p.y, p.z}); }

}  // namespace lancer
