#pragma once
// The desktop window the game is played in: SDL2 with an OpenGL 3.3 core context, portrait
// 540 x 960 unless asked otherwise, resizable, optionally full screen.
//
//     std::string error;
//     auto window = host::Window::Open({}, &error);   // null, with the reason, without a display
//     ... draw ...; window->Present();
//
// Main thread only. The context stays current on the thread that opened the window.

#include <memory>
#include <string>

#include <cstdint>

struct SDL_Window;

namespace host {

struct WindowOptions {
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;

    int width = DEFAULT_WIDTH, height = DEFAULT_HEIGHT;  // in the desktop's points
    bool fullscreen = false;  // the desktop's own resolution
    bool resizable = true;
    // Never shown: a tool that only takes pictures of what it draws.
    bool hidden = false;
    std::string title = "Lancer";
};

class Window {
public:
    // Null when no window can be opened (no display, no OpenGL 3.3); `error` says why.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Sdl() const { return window; }
    std::uint32_t Id() const;
    // The window's size in the desktop's points (mouse coordinates) and in pixels (drawing);
    // they differ on high-density screens.
    void PointSize(int& width, int& height) const;
    void PixelSize(int& width, int& height) const;
    // The driver's name for the renderer ("llvmpipe (LLVM 15.0.6, 256 bits)").
    std::string RendererName() const;

    // Waits for the display's refresh on Present, or not (benchmarks).
    void SetVSync(bool on);
    // Shows the frame drawn (the drawing backend reads it back for pictures before this).
    void Present();

private:
    Window() = default;
    SDL_Window* window = nullptr;
    void* context = nullptr;  // SDL_GLContext
};

}  // namespace host
