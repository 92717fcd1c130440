#pragma once
// `lancer play` in a window: a Session on the real clock, drawn into the window, its sound on
// the sound card, the mouse or touch screen as the finger, at the target frame rate. It takes
// the pictures asked for, ends when asked to, and measures the drawing when benchmarking.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/RunSettings.h"
#include "host/window/Window.h"

namespace host {
class Host;
}  // namespace host

namespace app {

struct Screenshot {
    std::string file;  // PNG
    double at = 0;     // seconds of real time since the run began
};

struct WindowPlayOptions {
    std::vector<Screenshot> screenshots;
    std::optional<double> quitAfter;  // seconds of real time
    std::string inputFile;            // touches and lifecycle events at real-time seconds
    // Frames per second of the heaviest level with its lancer aiming, as fast as the window
    // draws; the figures are printed and the run ends.
    bool bench = false;
    // The autoplay bot plays through the window's input, and the services answer themselves.
    bool autoplay = false;
};

class WindowShell {
public:
    // Null when no window can open (no display, no OpenGL 3.3); `error` says why.
    static std::unique_ptr<WindowShell> Open(const host::WindowOptions& options, std::string* error);
    ~WindowShell();

    host::Window& Window() { return *window; }
    // Runs one game in the window until it quits; returns the exit code. Resolves `settings`.
    int Run(RunSettings& settings, const WindowPlayOptions& options);

    // Called at the start of every frame with the real seconds since the run began, before the
    // window's events are read (tests push SDL events from here).
    std::function<void(double seconds)> BeforeFrame;
    // Takes a picture of the next frame drawn, for a caller that waits for a moment of the game
    // rather than a time (a test, from BeforeFrame). A picture not taken fails the run.
    void TakeScreenshot(const std::string& file) { requested.push_back(file); }
    // The host of the game being run; null outside Run.
    host::Host* RunningHost() { return running; }

private:
    explicit WindowShell(std::unique_ptr<host::Window> window) : window(std::move(window)) {}
    std::unique_ptr<host::Window> window;
    std::vector<std::string> requested;
    host::Host* running = nullptr;
};

}  // namespace app
