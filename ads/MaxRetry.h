#pragma once
// The back-off of the mediation network's full-screen loads: after the n-th failure in a row
// the next load waits 2^min(6, n) seconds of game time (2, 4, 8, 16, 32, 64, 64, ...).

#include <algorithm>

namespace KestrelvaneMediation {

inline float MaxRetryDelaySeconds(int failuresInARow) {
    return static_cast<float>(1 << std::clamp(failuresInARow, 0, 6));
}

}  // namespace KestrelvaneMediation
