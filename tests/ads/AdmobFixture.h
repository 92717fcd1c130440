#pragma once
// A run with the sandbox AdMob network on its own thread (virtual clock), the dispatch queue,
// recording analytics clients and a services object holding the AdMob manager and its six
// adapters, each in use with its own (non-sample) unit.

#include <memory>
#include <string>
#include <vector>

#include "ads/AdMobManager.h"
#include "ads/AdsPolicyLink.h"
#include "analytics/ThreadDispatcher.h"
#include "host/clients/AdOverlay.h"
#include "host/clients/EventStore.h"
#include "host/clients/SandboxTimeline.h"
#include "host/clients/admob/SandboxAdMob.h"
#include "host/core/Object.h"
#include "host/core/Time.h"
#include "host/core/Trace.h"
#include "services/SDKManager.h"
#include "tests/analytics/AnalyticsFixture.h"

// The ads policy's two facts, as the adapters see them.
struct FakePolicy final : KestrelvaneMediation::AdsPolicyLink {
    bool showing = false;
    bool removed = false;
    bool IsAdShowingNow() const override { return showing; }
    void SetAdShowing(bool value) override { showing = value; }
    bool AdsRemoved() const override { return removed; }
};

class AdmobFixture : public AnalyticsFixture {
protected:
    static constexpr double FRAME = 0.05;
    static constexpr const char* UNIT = "ca-app-pub-1111111111111111/";

    void SetUp() override {
        AnalyticsFixture::SetUp();
        trace.SetKeepInMemory(true);
        trace.ClearRecords();
        clients.Clear();
        policy.showing = policy.removed = false;
        Logging(false);  // the store outlives a run: a testing build would swap in the sample units
        host::Trace::SetCurrent(&trace);
        store = host::clients::EventStore::Open(dir.Path());
        KestrelvaneMediation::AdsPolicyLink::Bind(&policy);
        KestrelvaneMediation::ThreadDispatcher::Initialize();
        Ready(false, true);  // GameAnalytics takes ad events
    }
    void TearDown() override {
        KestrelvaneMediation::AdsPolicyLink::Unbind(&policy);
        AnalyticsFixture::TearDown();
        host::Trace::SetCurrent(nullptr);
    }

    // Starts the network with `admob` as its profile and builds the services object.
    KestrelvaneMediation::AdMobManager& Start(const nlohmann::json& admob = nlohmann::json::object()) {
        auto& timeline = host->AddSystem<host::clients::SandboxTimeline>(true);
        overlay = &host->AddSystem<host::clients::AdOverlay>(true);
        network = &host->AddSystem<host::clients::SandboxAdMob>(timeline, *store, *overlay, host::clients::AdMobProfile::FromJson(admob));
        host::Object& services = host->CreateObject("Services");
        auto& m = services.AddComponent<KestrelvaneMediation::AdMobManager>();
        m.appOpenScript = &Adapter<KestrelvaneMediation::AdmobAppOpenScript>(services, "AppOpen");
        m.bannerScript = &Adapter<KestrelvaneMediation::AdmobBannerScript>(services, "Banner");
        m.sqaureBannerScript = &Adapter<KestrelvaneMediation::AdmobSqaureBannerScript>(services, "SqaureBanner");
        m.intersititialScript = &Adapter<KestrelvaneMediation::AdmobIntersititialScript>(services, "Interstitial");
        m.splashInterstitialScript = &Adapter<KestrelvaneMediation::AdmobIntersititialScript>(services, "Splash");
        m.rewardedVideoScript = &Adapter<KestrelvaneMediation::AdmobRewardedVideoScript>(services, "Rewarded");
        m.rewardedInterstitialScript = &Adapter<KestrelvaneMediation::AdmobRewardedInterstitialScript>(services, "RewardedIntersititial");
        manager = &m;
        return m;
    }
    template <class T> T& Adapter(host::Object& on, const std::string& name) {
        T& a = on.AddComponent<T>();
        a.ADID = UNIT + name;
        a.IsUsing = true;
        a.adName = "Admob " + name;
        return a;
    }
    // Starts the network and waits for its start-up answer. The start-up's own loads (splash
    // interstitial, app-open ad) are left out, as when ads were removed, so each test requests
    // what it needs.
    KestrelvaneMediation::AdMobManager& Started(const nlohmann::json& admob = nlohmann::json::object()) {
        auto& m = Start(admob);
        policy.removed = true;
        m.InitializeAdmob();
        RunUntil([] { return KestrelvaneMediation::SDKManager::AdmobIsInitialized.load(); });
        policy.removed = false;
        return m;
    }

    void Frame() { host->Step(FRAME); }
    void RunFor(double seconds) {
        const double end = host::Time::time() + seconds - 1e-9;
        while (host::Time::time() < end) Frame();
    }
    template <class Pred> bool RunUntil(Pred done, double limit = 30) {
        const double end = host::Time::time() + limit;
        while (!done()) {
            if (host::Time::time() >= end) return false;
            Frame();
        }
        return true;
    }

    // The game times of the network's `ads` records with this op (and event) for an adapter's
    // unit (UNIT + its name).
    std::vector<double> Times(const char* op, const char* adapter, const char* event = nullptr) {
        std::vector<double> times;
        for (const auto& r : trace.Records("ads"))
            if (r["op"] == op && r.value("unit", "") == std::string(UNIT) + adapter && (!event || r.value("event", "") == event))
                times.push_back(r["t"].get<double>());
        return times;
    }
    bool Logged(const std::string& text) {
        for (const auto& l : Lines())
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    host::Trace trace;
    std::unique_ptr<host::clients::EventStore> store;
    FakePolicy policy;
    host::clients::AdOverlay* overlay = nullptr;
    host::clients::SandboxAdMob* network = nullptr;
    KestrelvaneMediation::AdMobManager* manager = nullptr;
};
