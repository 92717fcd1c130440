#include "app/Session.h"

#include <stdexcept>

#include "host/core/ContentLoader.h"
#include "host/core/Log.h"
#include "host/device/SystemInfo.h"
#include "host/prefs/DefaultPreferences.h"
#include "host/prefs/PlayerPrefs.h"

namespace app {

Session::Session(const RunSettings& settings) {
    host::Trace::SetCurrent(&trace);
    if (!settings.traceFile.empty()) {
        std::string error;
        if (!trace.Open(settings.traceFile, &error)) throw std::runtime_error(error);
    }

    prefs = host::PrefsStore::Open(settings.dataDir, &trace);
    host::PlayerPrefs::Bind(&prefs->App());
    host::DefaultPreferences::Bind(&prefs->Os());

    device = host::DeviceFacts::ReadFromMachine(settings.dataDir);
    if (settings.config.contains("device")) {
        std::vector<std::string> errors;
        if (!device.ApplyOverrides(settings.config["device"], &errors))
            for (auto& e : errors) host::Log::Error("config " + settings.configFile + ": device." + e);
    }
    for (auto& [name, value] : settings.deviceOverrides) {
        std::string error;
        if (!device.Override(name, value, &error)) throw std::runtime_error("--set device." + name + ": " + error);
    }
    host::SystemInfo::Bind(&device);

    host::HostOptions options;
    options.contentRoot = settings.contentRoot;
    options.seed = settings.seed;
    options.overrides = settings.contentOverrides;
    host = std::make_unique<host::Host>(options);
}

Session::~Session() {
    Quit();
    host.reset();
    host::SystemInfo::Bind(nullptr);
    host::PlayerPrefs::Unbind(&prefs->App());
    host::DefaultPreferences::Unbind(&prefs->Os());
    prefs.reset();
    trace.Close();
    host::Trace::SetCurrent(nullptr);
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
    host->NotifyQuit();
    for (const std::string& path : host->Content().UnmatchedOverrides())
        host::Log::Warning("--set " + path + " matched nothing in the scenes that were loaded");
}

}  // namespace app
