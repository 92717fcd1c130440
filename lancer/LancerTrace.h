#pragma once
// The lancer's `lancer` trace records, shared by its input, sweep and power-up files.

#include <utility>

#include <nlohmann/json.hpp>

#include "host/core/Trace.h"
#include "host/math/Math.h"

namespace lancer {

// `fields` returns the record's fields as JSON; it runs only while something takes the trace's
// records, so an untraced frame builds no JSON and allocates nothing.
template <class Fields>
void TraceLancer(const char* op, Fields&& fields) {
    if (auto* trace = host::Trace::Recording()) {
        nlohmann::json record = std::forward<Fields>(fields)();
        record["op"] = op;
        trace->Emit("lancer", std::move(record));
    }
}

inline nlohmann::json TracePoint(const host::Vector3& p) { return nlohmann::json::array({p.x, p.y, p.z}); }

}  // namespace lancer
