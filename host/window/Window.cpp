#include "host/window/Window.h"

#include <SDL.h>
#include <SDL_opengl.h>


namespace host {

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
    auto fail = [error](std::string text) -> std::unique_ptr<Window> {
        if (error) *error = std::move(text);
        return nullptr;
    };
    if (options.width < 1 || options.height < 1)
        return fail("a window of " + std::to_string(options.width) + " x " + std::to_string(options.height) + " cannot open");
    // Touches arrive as touches; the mouse events SDL would make of them are ignored anyway.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Losing focus pauses the game; it must not also minimise a full-screen window.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (!asked && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY"))
        return fail("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("no display: ") + SDL_GetError());
    // Without a display SDL falls back to drivers that draw where nobody sees; they serve only
    // when asked for by name (SDL_VIDEODRIVER=offscreen takes pictures without a display).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") && !(asked && driver == asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("no display (only SDL's " + driver + " video driver is available)");
    }

    auto window = std::unique_ptr<Window>(new Window());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    window->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      options.width, options.height, flags);
    if (!window->window) return fail(std::string("cannot open a window: ") + SDL_GetError());
    window->context = SDL_GL_CreateContext(window->window);
    if (!window->context) return fail(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
    SDL_GL_MakeCurrent(window->window, window->context);
    window->SetVSync(false);
    return window;
}

Window::~Window() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::uint32_t Window::Id() const { return SDL_GetWindowID(window); }

void Window::PointSize(int& width, int& height) const { SDL_GetWindowSize(window, &width, &height); }

void Window::PixelSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window, &width, &height); }

std::string Window::RendererName() const {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

void Window::SetVSync(bool on) {
    // Adaptive sync first (a late frame is shown at once rather than a whole refresh later).
    if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void Window::Present() { SDL_GL_SwapWindow(window); }

}  // namespace host
