#pragma once
// One run of the game: the trace, the preference store, the device facts, the host with its
// systems, and the first scene. The windowed and the headless shell both drive a Session.

#include <memory>
#include <string>
#include <vector>

#include "app/RunSettings.h"
#include "host/clients/haptics/SandboxHaptics.h"
#include "host/clients/max/SandboxMax.h"
#include "host/audio/AudioBackend.h"
#include "host/render/RenderBackend.h"
#include "host/core/Host.h"
#include "host/core/Trace.h"
#include "host/device/DeviceFacts.h"
#include "host/prefs/PrefsStore.h"

namespace host {
class InputSystem;
}

namespace app {

// The game area's build index in the shipped scene list, for runs that go straight to play.
inline constexpr int GAME_AREA_SCENE = 1;

// Where a run's picture and sound go. Null members keep the null backends (headless).
struct SessionBackends {
    std::unique_ptr<host::RenderBackend> render;
    std::unique_ptr<host::AudioBackend> audio;
    // What the services put on screen (a dialog, the review card, the consent form, a
    // full-screen ad) is answered by the profile's user instead of a person: a window's demo.
    bool answersItself = false;
};

class Session {
public:
    // How the run's clock goes: a virtual clock (headless: fixed frame times, the sandbox
    // clients' answers settled before each frame) or the real one (a window).
    enum class Clock { Virtual, Real };

    // Throws std::runtime_error with a message for the user when the run cannot start.
    explicit Session(const RunSettings& settings, Clock clock = Clock::Virtual, SessionBackends backends = {});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    host::Host& Host() { return *host; }
    host::Trace& Trace() { return trace; }
    host::DeviceFacts& Device() { return device; }
    host::InputSystem& Input() { return *input; }
    host::clients::SandboxHaptics& Haptics() { return haptics; }

    // The screen became this size (a window was resized): the safe area follows the config's
    // notch and home indicator, or stays the config's own.
    void SetScreenSize(int width, int height);

    // Loads the first scene.
    bool Start();
    void Step(double realDeltaSeconds) { host->Step(realDeltaSeconds); }
    // Raises the quit notification (flushes what the services buffer) once.
    void Quit();
    // Quits, tears the host down and closes the trace (the destructor does it otherwise); the
    // session cannot step after it. False, with the reason, when the trace file is incomplete.
    bool End(std::string* traceError = nullptr);

private:
    void ApplyScreen();

    ScreenSettings screen;

    host::Trace trace;
    std::unique_ptr<host::PrefsStore> prefs;
    host::DeviceFacts device;
    host::clients::SandboxHaptics haptics;
    std::unique_ptr<host::Host> host;
    host::InputSystem* input = nullptr;
    bool quitSent = false;
    bool ended = false;
    // The ad networks need the timeline and the event store (host systems): they stop first.
    std::unique_ptr<host::clients::SandboxMax> max;
};

}  // namespace app
