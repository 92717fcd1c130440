// The AdMob side of a show request when nothing is loaded (part of the ads policy's budget for a
// request through every gate), and one load answered by the sandbox network through the dispatch
// queue.

#include <benchmark/benchmark.h>

#include "ads/AdMobManager.h"
#include "ads/AdsPolicyLink.h"
#include "analytics/ThreadDispatcher.h"
#include "host/clients/AdOverlay.h"
#include "host/clients/EventStore.h"
#include "host/clients/SandboxTimeline.h"
#include "host/clients/admob/SandboxAdMob.h"
#include "host/core/Host.h"
#include "host/core/Object.h"
#include "host/prefs/PlayerPrefs.h"
#include "host/prefs/PrefsStore.h"
#include "services/SDKManager.h"
#include "tests/prefs/TempDir.h"

using namespace KestrelvaneMediation;

namespace {

struct Policy final : AdsPolicyLink {
    bool showing = false;
    bool IsAdShowingNow() const override { return showing; }
    void SetAdShowing(bool value) override { showing = value; }
    bool AdsRemoved() const override { return false; }
};

// A run with the sandbox network and a services object whose six adapters are in use.
struct Run {
    TempDir dir;
    std::unique_ptr<host::PrefsStore> prefs = host::PrefsStore::Open(dir.Path(), nullptr);
    std::unique_ptr<host::clients::EventStore> store = host::clients::EventStore::Open(dir.Path());
    std::unique_ptr<host::Host> host;
    Policy policy;
    AdMobManager* manager = nullptr;
    host::clients::SandboxTimeline* timeline = nullptr;

    Run() {
        host::PlayerPrefs::Bind(&prefs->App());
        SDKManager::SetInTestingMode(false);
        host = std::make_unique<host::Host>();
        timeline = &host->AddSystem<host::clients::SandboxTimeline>(true);
        auto& overlay = host->AddSystem<host::clients::AdOverlay>(true);
        host->AddSystem<host::clients::SandboxAdMob>(*timeline, *store, overlay, host::clients::AdMobProfile{});
        AdsPolicyLink::Bind(&policy);
        ThreadDispatcher::Initialize();
        host::Object& o = host->CreateObject("Services");
        manager = &o.AddComponent<AdMobManager>();
        manager->appOpenScript = &Use(o.AddComponent<AdmobAppOpenScript>());
        manager->bannerScript = &Use(o.AddComponent<AdmobBannerScript>());
        manager->sqaureBannerScript = &Use(o.AddComponent<AdmobSqaureBannerScript>());
        manager->intersititialScript = &Use(o.AddComponent<AdmobIntersititialScript>());
        manager->splashInterstitialScript = &Use(o.AddComponent<AdmobIntersititialScript>());
        manager->rewardedVideoScript = &Use(o.AddComponent<AdmobRewardedVideoScript>());
        manager->rewardedInterstitialScript = &Use(o.AddComponent<AdmobRewardedInterstitialScript>());
        SDKManager::AdmobIsInitialized = true;
    }
    ~Run() {
        host.reset();
        host::PlayerPrefs::Unbind(&prefs->App());
    }
    template <class T> T& Use(T& adapter) {
        adapter.IsUsing = true;
        adapter.ADID = "ca-app-pub-1111111111111111/1";
        return adapter;
    }
};

// Every show and loaded question of the direct network with nothing loaded.
void BM_AdmobShowsWithNothingLoaded(benchmark::State& state) {
    Run run;
    AdMobManager& m = *run.manager;
    for (auto _ : state) {
        benchmark::DoNotOptimize(m.IsInterstitialLoaded() || m.IsVideoLoaded() || m.IsRewardedInterstitialLoaded() ||
                                 m.IsSplashInterstitialLoaded() || m.IsAppOpenLoaded() || m.IsBannerLoaded());
        m.ShowInterstitial("Level Win");
        m.ShowRewardBasedVideo("Revive", nullptr);
        m.ShowRewardedInterstitial("Pause", nullptr);
        m.ShowSplashInterstitial("AdmobSplashIntersitial");
        m.ShowOpenAd();
        m.ShowBanner(1, false, {});
    }
}
BENCHMARK(BM_AdmobShowsWithNothingLoaded);

// One interstitial request answered by the network's thread and handed to the adapter on the
// main thread (latency 0.2 to 0.8 s on the virtual clock).
void BM_AdmobLoadRoundTrip(benchmark::State& state) {
    Run run;
    AdMobManager& m = *run.manager;
    double now = 0;
    for (auto _ : state) {
        m.RequestInterstitial();
        now += 1;
        run.timeline->AdvanceTo(now);
        ThreadDispatcher::DrainQueue();
        if (!m.IsInterstitialLoaded()) state.SkipWithError("not loaded");
    }
}
BENCHMARK(BM_AdmobLoadRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
