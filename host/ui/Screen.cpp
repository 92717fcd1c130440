/*
 * Keeps one screen state for the whole program behind static functions. A setter that refuses its
 * input logs a warning and leaves the state as it was, and Reset, which also runs at the end of a
 * run, restores every default.
 */
#include "host/ui/Screen.h"

#include <optional>
#include <sstream>
#include <string>

#include "host/core/Host.h"
#include "host/core/Log.h"

namespace host {

namespace {
// Streams print 420 as "420", where std::to_string would give "420.000000".
std::string Number(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

struct ScreenState {
    int width = Screen::DEFAULT_WIDTH;
    int height = Screen::DEFAULT_HEIGHT;
    float dpi = Screen::DEFAULT_DPI;
    std::optional<Rect> safeArea;  // none: the whole screen
};
ScreenState state;
}  // namespace

HOST_RESET_AT_RUN_END([] { Screen::Reset(); });

int Screen::width() { return state.width; }
int Screen::height() { return state.height; }
float Screen::dpi() { return state.dpi; }

Rect Screen::safeArea() {
    if (state.safeArea) return *state.safeArea;
    return Rect{0, 0, static_cast<float>(state.width), static_cast<float>(state.height)};
}

void Screen::SetResolution(int w, int h) {
    // UiDrawList divides by the width and height, so neither may become zero.
    if (w < 1 || h < 1) {
        Log::Warning("screen size " + std::to_string(w) + " x " + std::to_string(h) + " refused; kept " +
                     std::to_string(state.width) + " x " + std::to_string(state.height));
        return;
    }
    state.width = w;
    state.height = h;
}

void Screen::SetSafeArea(const Rect& area) {
    // A zero size is accepted.
    if (area.width < 0 || area.height < 0) {
        Log::Warning("safe area with a negative size (" + Number(area.width) + " x " + Number(area.height) + ") refused");
        return;
    }
    state.safeArea = area;
}

void Screen::SetDpi(float value) {
    // Negated so that not a number, which fails every comparison, is refused along with zero and
    // negative values.
    if (!(value > 0)) {
        Log::Warning("screen density " + Number(value) + " refused; kept " + Number(state.dpi));
        return;
    }
    state.dpi = value;
}

// Drops an explicit safe area too.
void Screen::Reset() { state = ScreenState{}; }

}  // namespace host
