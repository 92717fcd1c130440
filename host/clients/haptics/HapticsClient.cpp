/*
 * Converts haptic patterns to their names and back through one table indexed by enumerator value.
 */
#include "host/clients/haptics/HapticsClient.h"

#include <array>

namespace host::clients {

namespace {
// Same order as HapticPattern: position 3 is Failure in both, so inserting or moving an enumerator
// needs the same change here.
constexpr std::array<const char*, 10> NAMES{"Selection",   "Success",      "Warning",     "Failure",     "LightImpact",
                                            "MediumImpact", "HeavyImpact", "RigidImpact", "SoftImpact", "None"};
}

const char* HapticPatternName(HapticPattern pattern) { return NAMES[static_cast<std::size_t>(pattern)]; }

std::optional<HapticPattern> ParseHapticPattern(std::string_view name) {
    for (std::size_t i = 0; i < NAMES.size(); ++i)
        if (name == NAMES[i]) return static_cast<HapticPattern>(i);
    return std::nullopt;
}

}  // namespace host::clients
