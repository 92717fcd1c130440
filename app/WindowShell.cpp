#include "app/WindowShell.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>

#include "app/AutoplayBot.h"
#include "app/PlayBench.h"
#include "app/Session.h"
#include "app/WindowDrawing.h"
#include "app/overlays/DebugOverlay.h"
#include "app/overlays/ServiceOverlays.h"
#include "host/audio/AudioSystem.h"
#include "host/audio/SdlAudioBackend.h"
#include "host/clients/haptics/SdlGameControllers.h"
#include "host/core/Log.h"
#include "host/core/Time.h"
#include "host/input/InputSystem.h"
#include "host/render/RenderSystem.h"
#include "host/render/gl/GlRenderBackend.h"
#include "host/ui/Screen.h"
#include "host/ui/UiDrawList.h"
#include "host/window/FramePacer.h"
#include "host/window/WindowEvents.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

// The window's refresh when the game sets no target frame rate.
constexpr int DEFAULT_FRAME_RATE = 60;
// How long a paused run sleeps at most between looks at the window (a quit, a timed screenshot).
constexpr int PAUSED_WAIT_MS = 100;

// Times the drawing of each frame for the benchmark's share spent drawing.
class TimedRenderBackend final : public host::RenderBackend {
public:
    explicit TimedRenderBackend(std::unique_ptr<host::GlRenderBackend> inner) : gl(std::move(inner)) {}
    void Render(const host::RenderFrame& frame) override {
        const auto start = Clock::now();
        gl->Render(frame);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    host::GlRenderBackend& Gl() { return *gl; }
    double seconds = 0;  // spent in Render since the last reset

private:
    std::unique_ptr<host::GlRenderBackend> gl;
};

// The window shows the game's screen scaled: a phone's width of pixels (the content is laid out
// for it) at the window's shape, so any window size shows the same layout.
struct View {
    int pixelWidth = 1, pixelHeight = 1;    // the window's drawing surface
    int screenWidth = 1, screenHeight = 1;  // the game's screen
    float Scale() const { return float(pixelWidth) / float(screenWidth); }

    View(int pixelW, int pixelH, int phoneWidth) {
        pixelWidth = std::max(pixelW, 1), pixelHeight = std::max(pixelH, 1);
        screenWidth = std::max(phoneWidth, 1);
        screenHeight = std::max(1, int(std::lround(double(screenWidth) * pixelHeight / pixelWidth)));
    }
};

// Copies a list drawn in the screen's pixels into window pixels.
void ScaleInto(const host::DrawList2D& from, float scale, host::DrawList2D& to) {
    for (const host::DrawList2D::Item& i : from.Items()) {
        const float x = i.x * scale, y = i.y * scale, w = i.w * scale, h = i.h * scale;
        switch (i.kind) {
        case host::DrawList2D::Kind::Rect: to.AddRect(x, y, w, h, i.color); break;
        case host::DrawList2D::Kind::Text: to.AddText(i.text, x, y, w, h, i.size * scale, i.color, i.align, i.valign); break;
        case host::DrawList2D::Kind::Image: to.AddImage(x, y, w, h, i.color, i.fill, i.fillAmount); break;
        }
    }
}

// The shell's own failures reach the user even while the game has switched its log off.
void ReportError(const std::string& text) {
    if (host::Log::Enabled()) host::Log::Error(text);
    else std::cerr << "lancer play: " << text << '\n';
}

}  // namespace

std::unique_ptr<WindowShell> WindowShell::Open(const host::WindowOptions& options, std::string* error) {
    auto window = host::Window::Open(options, error);
    if (!window) return nullptr;
    return std::unique_ptr<WindowShell>(new WindowShell(std::move(window)));
}

WindowShell::~WindowShell() {
    window.reset();
    // The shell started SDL; what its parts left running (the bus it talks to the desktop on)
    // ends with it.
    SDL_Quit();
}

int WindowShell::Run(RunSettings& settings, const WindowPlayOptions& options) {
    try {
        settings.Resolve();
        int pointW = 0, pointH = 0, pixelW = 0, pixelH = 0;
        window->PointSize(pointW, pointH);
        window->PixelSize(pixelW, pixelH);
        window->SetVSync(false);  // the pacer keeps the rate; the benchmark runs unbounded

        SessionBackends backends;
        auto timed = std::make_unique<TimedRenderBackend>(OpenDrawing(*window));
        TimedRenderBackend& drawing = *timed;
        backends.render = std::move(timed);
        std::string whyNot;
        backends.audio = host::SdlAudioBackend::Open(whyNot);
        const std::string sound = backends.audio ? std::string("sound on SDL's ") + SDL_GetCurrentAudioDriver() + " audio driver"
                                                 : "no sound: " + whyNot;
        backends.answersItself = options.autoplay;
        Session session(settings, Session::Clock::Real, std::move(backends));
        // Said once the session's trace is open, so that a run's trace tells whether it was heard.
        host::Log::Write(session.Host().GetSystem<host::AudioSystem>()->Null() ? host::LogLevel::Warning : host::LogLevel::Info, sound);
        if (auto rumble = host::clients::OpenControllerRumble(whyNot)) session.Haptics().SetRumble(std::move(rumble));
        else host::Log::Warning("no controller rumble: " + whyNot);

        const int phoneWidth = settings.screen.width.value_or(host::Screen::DEFAULT_WIDTH);
        View view(pixelW, pixelH, phoneWidth);

        // The game's controls, then the services' overlays over them, then the debug overlay,
        // each laid out on the game's screen and drawn at the window's scale.
        auto& render = *session.Host().GetSystem<host::RenderSystem>();
        render.AddList2D([&view, ui = host::UiDrawList{}](host::DrawList2D& out) mutable {
            ui.Build(out, view.pixelWidth, view.pixelHeight);
        });
        overlays::ServiceOverlays services(overlays::OverlaySources::Of(session.Host()));
        overlays::DebugOverlay debug(session.Host(), session.Trace());
        render.AddList2D([&view, &services, &debug, onScreen = host::DrawList2D{}](host::DrawList2D& out) mutable {
            onScreen.Clear();
            services.Build(onScreen);
            debug.Build(onScreen);
            ScaleInto(onScreen, view.Scale(), out);
        });

        session.SetScreenSize(view.screenWidth, view.screenHeight);
        host::WindowEvents events(session.Input(), window->Id());
        events.SetSize(pointW, pointH, view.screenWidth, view.screenHeight);
        events.SetResizeHandler([&](int pw, int ph, int xw, int xh) {
            view = View(xw, xh, phoneWidth);
            events.SetSize(pw, ph, view.screenWidth, view.screenHeight);
            session.SetScreenSize(view.screenWidth, view.screenHeight);
            drawing.Gl().Resize(xw, xh);
        });
        // A modal overlay or an overlay's control takes the tap before the game sees it, whether
        // the window or the input script made it.
        const auto overlayTap = [&services](host::Vector2 at, bool down) {
            return down && services.Tap(at.x, float(host::Screen::height()) - at.y);
        };
        events.SetTapHandler(overlayTap);
        session.Input().SetScriptTapFilter(overlayTap);
        events.SetKeyHandler([&debug](const SDL_KeyboardEvent& key) {
            if (key.keysym.sym == SDLK_F3 && !key.repeat) debug.Toggle();
        });

        if (!options.inputFile.empty() && !session.Input().LoadScript(options.inputFile))
            host::Log::Warning("the input script " + options.inputFile + " has errors; running the events that are sound");
        std::optional<PlayBench> bench;
        if (options.bench)
            bench.emplace(session, std::to_string(view.pixelWidth) + " x " + std::to_string(view.pixelHeight) + ", " +
                                       window->RendererName());
        if (!(bench ? bench->Start() : session.Start())) return 1;
        running = &session.Host();
        struct Forget {
            WindowShell& shell;
            ~Forget() { shell.running = nullptr, shell.requested.clear(); }
        } forget{*this};
        std::optional<AutoplayBot> bot;
        if (options.autoplay) bot.emplace(session.Host(), session.Input(), settings.seed);
        host::Log::Info("window " + std::to_string(pixelW) + " x " + std::to_string(pixelH) + " pixels showing the " +
                        std::to_string(view.screenWidth) + " x " + std::to_string(view.screenHeight) +
                        " screen, drawn by " + window->RendererName());

        std::vector<bool> taken(options.screenshots.size(), false);
        int failures = 0;
        auto save = [&](const std::string& file, double elapsed) {
            std::string error;
            if (SaveDrawnFrame(drawing.Gl(), file, error)) {
                host::Log::Info("screenshot " + file + " at " + std::to_string(elapsed) + " s");
            } else {
                ReportError(error);
                ++failures;
            }
        };
        host::FramePacer pacer;
        auto last = Clock::now();
        while (!session.Host().QuitRequested()) {
            const auto now = Clock::now();
            const double dt = std::chrono::duration<double>(now - last).count();
            last = now;
            const double elapsed = session.Host().Clocks().realtime + dt;
            if (BeforeFrame) BeforeFrame(elapsed);
            events.Pump();
            if (bot) bot->BeforeFrame(dt);
            if (bench) bench->BeforeFrame();

            const auto frameStart = Clock::now();
            drawing.seconds = 0;
            const std::int64_t frameBefore = session.Host().Clocks().frameCount;
            session.Step(dt);
            // A paused application draws nothing: the window keeps its last frame.
            if (session.Host().Clocks().frameCount != frameBefore) {
                for (std::size_t i = 0; i < options.screenshots.size(); ++i) {
                    if (taken[i] || elapsed + 1e-9 < options.screenshots[i].at) continue;
                    taken[i] = true;
                    save(options.screenshots[i].file, elapsed);
                }
                for (const std::string& file : requested) save(file, elapsed);
                requested.clear();
                const auto presentStart = Clock::now();
                window->Present();
                const auto frameEnd = Clock::now();
                if (bench && bench->AfterFrame(frameStart, frameEnd, drawing.seconds,
                                               std::chrono::duration<double>(frameEnd - presentStart).count()))
                    session.Quit();
            }
            if (options.quitAfter && elapsed + 1e-9 >= *options.quitAfter) session.Quit();
            if (events.Paused()) {
                // Minimised or in the background: nothing to draw until the window comes back.
                SDL_WaitEventTimeout(nullptr, PAUSED_WAIT_MS);
            } else if (!options.bench) {
                const int target = host::Application::targetFrameRate();
                pacer.Wait(target > 0 ? target : DEFAULT_FRAME_RATE);
            }
        }
        for (const std::string& file : requested) {
            ReportError("no screenshot " + file + ": the run ended before a frame was drawn");
            ++failures;
        }
        for (std::size_t i = 0; i < options.screenshots.size(); ++i)
            if (!taken[i]) {
                ReportError("no screenshot " + options.screenshots[i].file + ": the run ended before " +
                            std::to_string(options.screenshots[i].at) + " s");
                ++failures;
            }
        session.Quit();
        bot.reset();  // it holds the session's input
        if (std::string error; !session.End(&error)) {
            std::cerr << "lancer play: " << error << '\n';
            return 1;
        }
        return failures || (bench && bench->Failed()) ? 1 : 0;
    } catch (const std::exception& e) {
        std::cerr << "lancer play: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace app
