#pragma once
// What the drawing tests share: one hidden SDL window with an OpenGL 3.3 core context for the
// whole binary (none when no display can be opened: the tests that need it skip), and reading
// pixels back.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/math/Math.h"

namespace gltest {

class GlWindow {
public:
    // The window, made on first use at this size; null when there is no display.
    static GlWindow* Get();
    // Why there is none.
    static const std::string& Why();
    // Makes the window's context current and the drawable this size.
    void Use(int width, int height);

private:
    void* window = nullptr;
    void* context = nullptr;
};

struct Pixels {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    // x right, y down from the top-left corner.
    host::Color At(int x, int y) const;
    // How many pixels of a box are within `tolerance` (0..1 per channel) of a colour.
    int Count(int x0, int y0, int x1, int y1, const host::Color& c, float tolerance) const;
};

// Reads as red, green or blue when that channel stands clearly above the other two.
bool Reddish(const host::Color& c);
bool Greenish(const host::Color& c);
bool Bluish(const host::Color& c);

}  // namespace gltest

#define LANCER_REQUIRE_GL()                                                                          \
    if (!::gltest::GlWindow::Get())                                                                  \
    GTEST_SKIP() << "no display for an OpenGL 3.3 core context (" << ::gltest::GlWindow::Why()      \
                 << "); run under xvfb-run"
