#pragma once
// A fresh services object on a virtual clock: the services manager, the remote values reader,
// the Adjust settings and an ads manager that notes what the start-up asks of it, against the
// Firebase sandbox (real thread) and recording analytics clients. The log is captured.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "host/clients/EventStore.h"
#include "host/clients/SandboxTimeline.h"
#include "host/clients/firebase/SandboxRemoteConfig.h"
#include "host/core/Host.h"
#include "host/core/Log.h"
#include "host/core/Time.h"
#include "host/core/Trace.h"
#include "host/device/DeviceFacts.h"
#include "host/device/SystemInfo.h"
#include "host/prefs/PlayerPrefs.h"
#include "host/prefs/PrefsStore.h"
#include "services/AdjustSettings.h"
#include "services/AdsManagerBase.h"
#include "services/LoadingScript.h"
#include "services/RemoteValuesScript.h"
#include "services/SDKManager.h"
#include "tests/analytics/RecordingClients.h"
#include "tests/prefs/TempDir.h"

// What the start-up asked of the ads manager, with the game time of each request.
class NotingAdsManager : public KestrelvaneMediation::AdsManagerBase {
    HOST_COMPONENT(NotingAdsManager)
public:
    struct Request {
        std::string what;
        double at;
    };
    std::vector<Request> requests;
    int splashSession = -1;
    bool splashServerValue = false;

    void InitializeAdmob() override {
        Note("InitializeAdmob");
        KestrelvaneMediation::SDKManager::AdmobIsInitialized = true;
    }
    void InitializeMaxMediation() override {
        Note("InitializeMaxMediation");
        KestrelvaneMediation::SDKManager::MaxMediationIsInitialized = true;
    }
    void StartLoadingAds() override { Note("StartLoadingAds"); }
    void ResetTimerOnStartAdTime() override { Note("ResetTimerOnStartAdTime"); }
    void ShowSplashAd(int session, bool serverValue) override {
        Note("ShowSplashAd");
        splashSession = session;
        splashServerValue = serverValue;
    }
    void SetMediationVerbose(bool value) override { Note(value ? "MediationVerbose" : "MediationQuiet"); }

    const Request* Find(const std::string& what) const {
        for (auto& r : requests)
            if (r.what == what) return &r;
        return nullptr;
    }

private:
    void Note(std::string what) { requests.push_back({std::move(what), host::Time::time()}); }
};

class StartupFixture : public ::testing::Test {
protected:
    void SetUp() override {
        prefs = host::PrefsStore::Open(dir.Path(), nullptr);
        host::PlayerPrefs::Bind(&prefs->App());
        device.SystemMemoryMB = 4096;
        host::SystemInfo::Bind(&device);
        host::Log::SetEchoEnabled(false);
        host::Log::SetSink([this](host::LogLevel, std::string_view line) {
            std::lock_guard lock(logMutex);
            lines.emplace_back(line);
        });
        trace.SetKeepInMemory(true);
        host::Trace::SetCurrent(&trace);
        store = host::clients::EventStore::Open(dir.Path());
    }
    void TearDown() override {
        EndRun();
        host::Trace::SetCurrent(nullptr);
        host::Log::SetSink(nullptr);
        host::Log::SetEnabled(true);
        host::SystemInfo::Bind(nullptr);
        host::PlayerPrefs::Unbind(&prefs->App());
    }

    // A launch: a fresh host with the services object. The store and the preferences stay, so
    // a second launch sees what the first one stored.
    void Launch(host::clients::RemoteConfigProfile profile = {}, bool loadingBar = false) {
        EndRun();
        host::Log::SetEnabled(true);  // a launch before may have switched it off
        trace.ClearRecords();
        clients.Clear();
        {
            std::lock_guard lock(logMutex);
            lines.clear();
        }
        host = std::make_unique<host::Host>();
        timeline = &host->AddSystem<host::clients::SandboxTimeline>(true);
        remote = &host->AddSystem<host::clients::SandboxRemoteConfig>(*timeline, *store, std::move(profile));
        host::Object& services = host->CreateObject("Services");
        sdk = &services.AddComponent<KestrelvaneMediation::SDKManager>();
        values = &services.AddComponent<KestrelvaneMediation::RemoteValuesScript>();
        adjust = &services.AddComponent<KestrelvaneMediation::AdjustSettings>();
        ads = &services.AddComponent<NotingAdsManager>();
        sdk->adsManager = ads;
        sdk->remotevaluesManager = values;
        sdk->adjust = adjust;
        values->sDKManager = sdk;
        if (loadingBar) {
            auto& bar = host->CreateObject("Loading").AddComponent<KestrelvaneMediation::LoadingScript>();
            bar.IsUsingLoading = true;
        }
    }
    void EndRun() {
        host.reset();  // systems (the sandbox's thread) go with it; run-end resets
        timeline = nullptr;
        remote = nullptr;
    }

    // Frames of 1/60 s until `seconds` of game time have passed.
    void RunFor(double seconds) {
        const double until = host::Time::time() + seconds;
        while (host::Time::time() < until - 1e-6) host->Step(1.0 / 60);
    }
    // Runs until `done` holds; the game time when it first did, or -1.
    template <class Pred> double RunUntil(Pred done, double limit = 30) {
        while (host::Time::time() < limit) {
            host->Step(1.0 / 60);
            if (done()) return host::Time::time();
        }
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
    bool LoggedContaining(const std::string& piece) {
        for (auto& l : Lines())
            if (l.find(piece) != std::string::npos) return true;
        return false;
    }

    TempDir dir;
    std::unique_ptr<host::PrefsStore> prefs;
    host::DeviceFacts device;
    host::Trace trace;
    std::unique_ptr<host::clients::EventStore> store;
    RecordingClients clients;
    std::unique_ptr<host::Host> host;  // after the store: goes first
    host::clients::SandboxTimeline* timeline = nullptr;
    host::clients::SandboxRemoteConfig* remote = nullptr;
    KestrelvaneMediation::SDKManager* sdk = nullptr;
    KestrelvaneMediation::RemoteValuesScript* values = nullptr;
    KestrelvaneMediation::AdjustSettings* adjust = nullptr;
    NotingAdsManager* ads = nullptr;
    std::mutex logMutex;
    std::vector<std::string> lines;
};
