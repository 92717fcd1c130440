#pragma once
// One finger on the screen. Positions are in pixels with the origin at the bottom-left corner
// of the screen and y pointing up, the same frame as the screen's safe area and the layout
// rectangles of the on-screen controls.

#include <optional>
#include <string_view>

#include "host/math/Math.h"

namespace host {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position{0, 0};
    // How far the finger went since the previous frame (zero in the frame it began).
    Vector2 deltaPosition{0, 0};
};

// The names used in input scripts: "began", "moved", "stationary", "ended", "canceled".
const char* TouchPhaseName(TouchPhase phase);
std::optional<TouchPhase> ParseTouchPhase(std::string_view name);

inline bool IsTouchOver(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

}  // namespace host
