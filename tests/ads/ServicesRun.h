#pragma once
// A whole run of the program as `lancer sim` makes it: the splash scene's services object from
// content, every sandbox client on its own thread, a fresh data directory and a virtual clock.
// Overrides are the command line's (`--set ...`). The trace is kept in memory and the log is
// captured, so a test reads what the run did.


#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ads/AdMobManager.h"
#include "ads/AdsManager.h"
#include "ads/MaxManager.h"
#include "app/Session.h"
#include "host/clients/AdOverlay.h"
#include "host/core/Host.h"
#include "host/core/Log.h"
#include "host/core/Object.h"
#include "services/CustomAdsScript.h"
#include "services/SDKManager.h"
#include "tests/prefs/TempDir.h"

class ServicesRun {
public:
    static constexpr double FRAME = 1.0 / 60;

    // `beforeStart` runs once the stores are open, before the splash scene loads (stored values
    // of an earlier launch).
    explicit ServicesRun(std::vector<std::string> sets = {}, const std::function<void()>& beforeStart = {}) {
        host::Log::SetEchoEnabled(false);
        host::Log::SetSink([this](host::LogLevel, std::string_view line) {
            std::lock_guard lock(logMutex);
            lines.emplace_back(line);
        });
        app::RunSettings settings;
        settings.dataDirOption = dir.Path().string();
        const char* source = std::getenv("LANCER_SOURCE_DIR");
        settings.contentOption = std::string(source ? source : ".") + "/content";
        settings.sets = {"device.systemMemoryMB=4096"};  // this machine's memory must not decide
        settings.sets.insert(settings.sets.end(), sets.begin(), sets.end());
        settings.Resolve();
        session = std::make_unique<app::Session>(settings);
        session->Trace().SetKeepInMemory(true);
        if (beforeStart) beforeStart();
        if (!session->Start()) throw std::runtime_error("the splash scene did not load");
    }
    ~ServicesRun() {
        session.reset();
        host::Log::SetSink(nullptr);
        host::Log::SetEnabled(true);
    }

    host::Host& Host() { return session->Host(); }
    app::Session& Session() { return *session; }
    template <class T> T& Get(const char* path) {
        host::Object* o = Host().Find(path);
        T* c = o ? o->GetComponent<T>() : nullptr;
        if (!c) throw std::runtime_error(std::string("no ") + T::StaticTypeName() + " at " + path);
        return *c;
    }
    KestrelvaneMediation::AdsManager& Ads() { return Get<KestrelvaneMediation::AdsManager>("Services"); }
    KestrelvaneMediation::SDKManager& Sdk() { return Get<KestrelvaneMediation::SDKManager>("Services"); }
    KestrelvaneMediation::CustomAdsScript& Facade() { return Get<KestrelvaneMediation::CustomAdsScript>("Services"); }
    KestrelvaneMediation::AdMobManager& Admob() { return Get<KestrelvaneMediation::AdMobManager>("Services/AdMob"); }
    KestrelvaneMediation::MaxManager& Max() { return Get<KestrelvaneMediation::MaxManager>("Services/MAX"); }
    host::clients::AdOverlay& Overlay() { return *Host().GetSystem<host::clients::AdOverlay>(); }

    double Now() const { return session->Host().Clocks().time; }
    void Run(double seconds) {
        const int frames = static_cast<int>(seconds / FRAME + 0.5);
        for (int i = 0; i < frames; ++i) session->Step(FRAME);
    }
    // Frames until `done` holds; false when `limit` seconds of game time pass first.
    template <class Pred> bool RunUntil(Pred done, double limit = 60) {
        const double until = Now() + limit;
        while (!done()) {
            if (Now() >= until) return false;
            session->Step(FRAME);
        }
        return true;
    }
    // The facade reports the services ready (every step run, the start-up ad step over).
    bool Ready() {
        return RunUntil([] { return KestrelvaneMediation::CustomAdsScript::IsPluginInitialized()(); });
    }

    // The `ads` trace records of `network` ("admob", "max" or any), optionally of one op and,
    // for callbacks, one event.
    std::vector<nlohmann::json> AdsRecords(const std::string& network = {}, const std::string& op = {},
                                           const std::string& event = {}) {
        std::vector<nlohmann::json> out;
        for (auto& r : session->Trace().Records("ads")) {
            if (!network.empty() && r.value("network", "") != network) continue;
            if (!op.empty() && r.value("op", "") != op) continue;
            if (!event.empty() && r.value("event", "") != event) continue;
            out.push_back(r);
        }
        return out;
    }
    // The trace's frame of the first log line `line`, or -1.
    long FrameOfLog(const std::string& line) {
        for (auto& r : session->Trace().Records("log"))
            if (r.value("text", "") == line) return r.value("f", -1L);
        return -1;
    }
    std::vector<std::string> Lines() {
        std::lock_guard lock(logMutex);
        return lines;
    }
    bool Logged(const std::string& line) {
        for (auto& l : Lines())
            if (l == line) return true;
        return false;
    }

private:
    TempDir dir;
    std::mutex logMutex;
    std::vector<std::string> lines;
    std::unique_ptr<app::Session> session;
};
