#include "app/Session.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "host/audio/AudioSystem.h"
#include "host/clients/AdOverlay.h"
#include "host/clients/SandboxAnalyticsClients.h"
#include "host/clients/admob/SandboxAdMob.h"
#include "host/clients/consent/SandboxConsent.h"
#include "host/clients/SandboxTimeline.h"
#include "host/clients/firebase/SandboxRemoteConfig.h"
#include "host/android/OsBridge.h"
#include "host/clients/review/SandboxReview.h"
#include "host/clients/ThreadName.h"
#include "host/core/ContentLoader.h"
#include "host/input/InputSystem.h"
#include "host/physics/PhysicsWorld.h"
#include "host/render/RenderSystem.h"
#include "host/ui/EventSystem.h"
#include "host/ui/Screen.h"
#include "host/core/Log.h"
#include "host/device/SystemInfo.h"
#include "host/prefs/DefaultPreferences.h"
#include "host/prefs/PlayerPrefs.h"

namespace app {

Session::Session(const RunSettings& settings, Clock clock, SessionBackends backends) : screen(settings.screen) {
    host::clients::SetThreadName("main");
    host::Trace::SetCurrent(&trace);
    if (!settings.traceFile.empty()) {
        std::string error;
        if (!trace.Open(settings.traceFile, &error)) throw std::runtime_error(error);
    }

    prefs = host::PrefsStore::Open(settings.dataDir, &trace);
    host::PlayerPrefs::Bind(&prefs->App());
    host::DefaultPreferences::Bind(&prefs->Os());

    device = host::DeviceFacts::ReadFromMachine(settings.dataDir);
    // Checked when the settings were resolved; a refusal here would be a fault of that check.
    for (const DeviceOverride& o : settings.deviceOverrides) {
        std::string error;
        if (!device.Override(o.name, o.value, &error)) throw std::runtime_error(o.where + ": " + error);
    }
    host::SystemInfo::Bind(&device);

    host::HostOptions options;
    options.contentRoot = settings.contentRoot;
    options.seed = settings.seed;
    options.overrides = settings.contentOverrides;
    host = std::make_unique<host::Host>(options);
    ApplyScreen();
    // Systems in the order the frame calls them: the sandbox clients' answers that are due
    // come first, then the frame's input.
    auto& timeline = host->AddSystem<host::clients::SandboxTimeline>(clock == Clock::Virtual);
    input = &host->AddSystem<host::InputSystem>(*host);
    host->AddSystem<host::EventSystem>();
    host->AddSystem<host::PhysicsWorld>();
    if (backends.audio) host->AddSystem<host::AudioSystem>(std::move(backends.audio));
    else host->AddSystem<host::AudioSystem>();
    if (backends.render) host->AddSystem<host::RenderSystem>(std::move(backends.render));
    else host->AddSystem<host::RenderSystem>();
    const nlohmann::json sandbox = settings.config.contains("sandbox") ? settings.config["sandbox"] : nlohmann::json::object();
    const host::clients::SandboxProfile profile = host::clients::SandboxProfile::FromJson(sandbox);
    auto& analytics = host->AddSystem<host::clients::SandboxAnalyticsClients>(settings.dataDir, profile);
    // Firebase application and Remote Config; the operating-system bridge (toasts).
    host->AddSystem<host::clients::SandboxRemoteConfig>(timeline, analytics.Store(), profile.Firebase);
    // On a virtual clock the profile's user answers what the services put on screen (a dialog,
    // the review card, the consent form, a full-screen ad); in a window the person does, unless
    // the window plays a demo.
    const bool answersItself = clock == Clock::Virtual || backends.answersItself;
    auto& bridge = host->AddSystem<host::android::OsBridge>(timeline, &analytics.Store(), profile.Os, answersItself);
    bridge.SetDesktopOpener(clock == Clock::Real);
    host->AddSystem<host::clients::SandboxReview>(timeline, analytics.Store(), profile.Review, answersItself);
    // The consent platform knows a test device by its identifier in upper case.
    std::string deviceId = device.DeviceUniqueIdentifier;
    for (char& c : deviceId) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    host->AddSystem<host::clients::SandboxConsent>(timeline, analytics.Store(), profile.Consent, deviceId, answersItself);
    // The ad networks draw over the game.
    auto& overlay = host->AddSystem<host::clients::AdOverlay>(answersItself);
    host->AddSystem<host::clients::SandboxAdMob>(timeline, analytics.Store(), overlay, profile.AdMob);
    max = std::make_unique<host::clients::SandboxMax>(timeline, analytics.Store(), overlay, profile.Max);
}

void Session::ApplyScreen() {
    host::Screen::SetDpi(screen.dpi.value_or(host::Screen::DEFAULT_DPI));
    SetScreenSize(screen.width.value_or(host::Screen::DEFAULT_WIDTH), screen.height.value_or(host::Screen::DEFAULT_HEIGHT));
}

void Session::SetScreenSize(int width, int height) {
    host::Screen::SetResolution(width, height);
    if (const auto& a = screen.safeArea) {
        host::Screen::SetSafeArea({(*a)[0], (*a)[1], (*a)[2], (*a)[3]});
    } else if (screen.notch || screen.homeIndicator) {
        // Insets larger than the screen leave an empty safe area, never a negative one.
        const float h = float(host::Screen::height());
        const float top = std::min(screen.notch.value_or(0.f), h);
        const float bottom = std::min(screen.homeIndicator.value_or(0.f), h - top);
        host::Screen::SetSafeArea({0, bottom, float(host::Screen::width()), h - top - bottom});
    }
}

Session::~Session() { End(); }

bool Session::End(std::string* traceError) {
    if (ended) return true;
    ended = true;
    Quit();
    max.reset();
    host.reset();
    host::SystemInfo::Bind(nullptr);
    host::PlayerPrefs::Unbind(&prefs->App());
    host::DefaultPreferences::Unbind(&prefs->Os());
    prefs.reset();
    const bool traceWritten = trace.Close(traceError);
    host::Trace::SetCurrent(nullptr);
    return traceWritten;
}

bool Session::Start() {
    if (host->SceneCount() == 0) {
        host::Log::Error("the content at " + host->Options().contentRoot.string() + " lists no scenes");
        return false;
    }
    const bool ok = host->LoadSceneNow(0);
    return ok;
}

void Session::Quit() {
    if (quitSent || !host) return;
    quitSent = true;
    // The networks' rows reach the store before the quit makes the store durable.
    if (max) max->Worker().Flush();
    host->NotifyQuit();
    for (const std::string& path : host->Content().UnmatchedOverrides())
        host::Log::Warning("--set " + path + " matched nothing in the scenes that were loaded");
}

}  // namespace app
