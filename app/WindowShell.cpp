#include "app/WindowShell.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <chrono>
#include <cstdio>
#include <iostream>

#include "app/Session.h"
#include "host/core/Log.h"
#include "host/core/Time.h"
#include "host/input/InputSystem.h"
#include "host/render/NullRenderBackend.h"
#include "host/window/FramePacer.h"
#include "host/window/WindowEvents.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

// The window's refresh when the game sets no target frame rate.
constexpr int DEFAULT_FRAME_RATE = 60;

// Times the drawing of each frame for the benchmark's share spent drawing.
class TimedRenderBackend final : public host::RenderBackend {
public:
    explicit TimedRenderBackend(std::unique_ptr<host::RenderBackend> inner) : inner(std::move(inner)) {}
    void Render(const host::RenderFrame& frame) override {
        const auto start = Clock::now();
        inner->Render(frame);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    double seconds = 0;  // spent in Render since the last reset

private:
    std::unique_ptr<host::RenderBackend> inner;
};

std::unique_ptr<host::RenderBackend> MakeRenderBackend() { return std::make_unique<host::NullRenderBackend>(); }

// The benchmark: frames once the first level plays, after a short warm-up.
struct Bench {
    static constexpr int WARM_UP_FRAMES = 60;
    static constexpr int MEASURED_FRAMES = 600;
    int frames = -WARM_UP_FRAMES;
    Clock::time_point start;
    double drawSeconds = 0;  // drawing and presenting, over the measured frames
};

}  // namespace

std::unique_ptr<WindowShell> WindowShell::Open(const host::WindowOptions& options, std::string* error) {
    auto window = host::Window::Open(options, error);
    if (!window) return nullptr;
    return std::unique_ptr<WindowShell>(new WindowShell(std::move(window)));
}

WindowShell::~WindowShell() = default;

int WindowShell::Run(RunSettings& settings, const WindowPlayOptions& options) {
    try {
        settings.Resolve();
        auto timed = std::make_unique<TimedRenderBackend>(MakeRenderBackend());
        TimedRenderBackend& drawing = *timed;
        SessionBackends backends;
        backends.render = std::move(timed);
        Session session(settings, Session::Clock::Virtual);

        int pointW = 0, pointH = 0, pixelW = 0, pixelH = 0;
        window->PointSize(pointW, pointH);
        window->PixelSize(pixelW, pixelH);
        session.SetScreenSize(pixelW, pixelH);
        host::WindowEvents events(session.Input(), window->Id());
        events.SetSize(pointW, pointH, pixelW, pixelH);
        events.SetResizeHandler([&session](int w, int h) { session.SetScreenSize(w, h); });

        if (!options.inputFile.empty() && !session.Input().LoadScript(options.inputFile))
            host::Log::Warning("the input script " + options.inputFile + " has errors; running the events that are sound");
        if (!session.Start()) return 1;
        host::Log::Info("window " + std::to_string(pixelW) + " x " + std::to_string(pixelH) + " pixels, drawn by " +
                        window->RendererName());

        std::vector<bool> taken(options.screenshots.size(), false);
        int failures = 0;
        host::FramePacer pacer;
        Bench bench;
        auto last = Clock::now();
        while (!session.Host().QuitRequested()) {
            const auto now = Clock::now();
            const double dt = std::chrono::duration<double>(now - last).count();
            last = now;
            const double elapsed = session.Host().Clocks().realtime + dt;
            if (BeforeFrame) BeforeFrame(elapsed);
            events.Pump();

            const auto frameStart = Clock::now();
            drawing.seconds = 0;
            // What the drawing backend does not paint stays a plain dark frame, never garbage.
            glClearColor(0.08f, 0.09f, 0.12f, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            const std::int64_t frameBefore = session.Host().Clocks().frameCount;
            session.Step(dt);
            const bool drawn = session.Host().Clocks().frameCount != frameBefore;

            if (drawn) {
                for (std::size_t i = 0; i < options.screenshots.size(); ++i) {
                    if (taken[i] || elapsed + 1e-9 < options.screenshots[i].at) continue;
                    taken[i] = true;
                    std::string error;
                    if (host::WritePng(window->ReadFrame(), options.screenshots[i].file, &error)) {
                        host::Log::Info("screenshot " + options.screenshots[i].file + " at " + std::to_string(elapsed) + " s");
                    } else {
                        host::Log::Error(error);
                        ++failures;
                    }
                }
                const auto presentStart = Clock::now();
                window->Present();
                const auto frameEnd = Clock::now();
                if (options.bench && session.Host().ActiveScene() == 1) {
                    if (bench.frames == 0) bench.start = frameStart;
                    if (bench.frames >= 0)
                        bench.drawSeconds += drawing.seconds + std::chrono::duration<double>(frameEnd - presentStart).count();
                    if (++bench.frames == Bench::MEASURED_FRAMES) {
                        const double total = std::chrono::duration<double>(frameEnd - bench.start).count();
                        std::printf("lancer play --bench: %d x %d, %s: %.1f frames per second, %.2f ms a frame, %.0f %% of it drawing\n",
                                    pixelW, pixelH, window->RendererName().c_str(), bench.frames / total,
                                    1000 * total / bench.frames, 100 * bench.drawSeconds / total);
                        std::fflush(stdout);
                        session.Quit();
                    }
                }
            }
            if (options.quitAfter && elapsed + 1e-9 >= *options.quitAfter) session.Quit();
            if (!options.bench) {
                const int target = host::Application::targetFrameRate();
                pacer.Wait(target > 0 ? target : DEFAULT_FRAME_RATE);
            }
        }
        for (std::size_t i = 0; i < options.screenshots.size(); ++i)
            if (!taken[i]) {
                host::Log::Error("no screenshot " + options.screenshots[i].file + ": the run ended before " +
                                 std::to_string(options.screenshots[i].at) + " s");
                ++failures;
            }
        session.Quit();
        if (std::string error; !session.End(&error)) {
            std::cerr << "lancer play: " << error << '\n';
            return 1;
        }
        return failures ? 1 : 0;
    } catch (const std::exception& e) {
        std::cerr << "lancer play: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace app
