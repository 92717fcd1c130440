#pragma once
// The screen the game is shown on: its size in pixels, the safe area (the part not covered by
// notches and rounded corners, in pixels from the bottom-left corner) and its density. The
// window or the configuration sets them; a run starts with a 1080 x 1920 portrait phone whose
// safe area is the whole screen. Values go back to those at the end of a run.

#include "host/ui/Rect.h"

namespace host {

class Screen {
public:
    static constexpr int DEFAULT_WIDTH = 1080;
    static constexpr int DEFAULT_HEIGHT = 1920;
    static constexpr float DEFAULT_DPI = 420;

    static int width();
    static int height();
    static float dpi();
    // The whole screen unless a safe area was set.
    static Rect safeArea();

    // Sizes below 1 pixel are refused with a warning. The safe area follows the new size unless
    // one was set explicitly.
    static void SetResolution(int width, int height);
    // A safe area with a negative size is refused with a warning.
    static void SetSafeArea(const Rect& area);
    static void SetDpi(float dpi);
    // Back to the default phone.
    static void Reset();
};

}  // namespace host
