#pragma once
// Waits that timed sequences share instead of making their own.

#include "host/core/Routine.h"

namespace lancer {

struct YieldWaitSecondsScript {
    static constexpr host::WaitForSeconds waitForSeconds0{0};
    static constexpr host::WaitForSeconds waitForSeconds1{1};
    static constexpr host::WaitForSeconds waitForSeconds0_01{0.01f};
    static constexpr host::WaitForSecondsRealtime waitForSecondsRealtime1{1};
    static constexpr host::WaitForSecondsRealtime waitForSecondsRealtime3{3};
};

}  // namespace lancer
