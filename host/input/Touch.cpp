/*
 * Maps touch phases to script names and back through one shared table.
 */
#include "host/input/Touch.h"

#include <array>

namespace host {

namespace {
// The order must match TouchPhase's values 0 to 4: both lookups use the index as the phase.
constexpr std::array<const char*, 5> PHASE_NAMES{"began", "moved", "stationary", "ended", "canceled"};
}

const char* TouchPhaseName(TouchPhase phase) {
    const auto i = static_cast<std::size_t>(phase);
    return i < PHASE_NAMES.size() ? PHASE_NAMES[i] : "unknown";
}

std::optional<TouchPhase> ParseTouchPhase(std::string_view name) {
    for (std::size_t i = 0; i < PHASE_NAMES.size(); ++i)
        if (name == PHASE_NAMES[i]) return static_cast<TouchPhase>(i);
    return std::nullopt;
}

}  // namespace host
