/*
 * Opens one hidden SDL window with an OpenGL 3.3 core context when first asked, and hands the same
 * one to later callers. A failed attempt gives null and leaves SDL's error text for Why(). Use()
 * sizes the window and makes its context current, so it must follow a Get() that succeeded. The
 * remaining functions read colours out of a picture's RGBA bytes and judge them by how far one
 * channel outweighs the others.
 */
#include "tests/render/gl/GlWindow.h"

#include <cmath>

#include <SDL.h>

namespace gltest {

namespace {
std::string why;
}

GlWindow* GlWindow::Get() {
    static bool tried = false;
    static GlWindow made;
    static GlWindow* result = nullptr;
    if (tried) return result;
    // Set before the first step that can fail, so a failure is remembered as null and not tried
    // again for every test.
    tried = true;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        why = SDL_GetError();
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* w = SDL_CreateWindow("drawing tests", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 320, 480,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!w) {
        why = SDL_GetError();
        return nullptr;
    }
    SDL_GLContext c = SDL_GL_CreateContext(w);
    if (!c) {
        why = SDL_GetError();
        SDL_DestroyWindow(w);
        return nullptr;
    }
    made.window = w;
    made.context = c;
    result = &made;
    return result;
}

const std::string& GlWindow::Why() { return why; }

void GlWindow::Use(int width, int height) {
    auto* w = static_cast<SDL_Window*>(window);
    SDL_SetWindowSize(w, width, height);
    SDL_GL_MakeCurrent(w, static_cast<SDL_GLContext>(context));
}

host::Color Pixels::At(int x, int y) const {
    // The caller keeps x and y inside the picture. At width 320, (10, 20) starts at byte (20 * 320
    // + 10) * 4 = 25640.
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, rgba[i + 3] / 255.0f};
}

// Unlike At(), accepts a box that hangs over the picture's edge, and ignores alpha.
int Pixels::Count(int x0, int y0, int x1, int y1, const host::Color& c, float tolerance) const {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
            const host::Color p = At(x, y);
            if (std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance && std::abs(p.b - c.b) <= tolerance) ++n;
        }
    return n;
}

bool Reddish(const host::Color& c) { return c.r > 0.35f && c.r > 2 * c.g && c.r > 2 * c.b; }
bool Greenish(const host::Color& c) { return c.g > 0.35f && c.g > 2 * c.r && c.g > 2 * c.b; }
bool Bluish(const host::Color& c) { return c.b > 0.35f && c.b > 2 * c.r && c.b > 2 * c.g; }

}  // namespace gltest
