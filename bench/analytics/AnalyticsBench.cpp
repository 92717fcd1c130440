// The dispatch queue's drain, a revenue route on an ad network's thread, and the event store's
// throughput from several threads.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "analytics/AnalyticsManager.h"
#include "analytics/ThreadDispatcher.h"
#include "host/clients/SandboxAnalyticsClients.h"
#include "host/clients/Services.h"
#include "host/core/Trace.h"
#include "host/prefs/PlayerPrefs.h"
#include "host/prefs/PrefsStore.h"
#include "services/SDKManager.h"
#include "tests/prefs/TempDir.h"

using KestrelvaneMediation::AnalyticsManager;
using KestrelvaneMediation::SDKManager;
using KestrelvaneMediation::ThreadDispatcher;

namespace {

// Ten thousand queued callbacks, drained as the main thread does after a frame.
void BM_DrainTenThousand(benchmark::State& state) {
    std::uint64_t ran = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 10000; ++i) ThreadDispatcher::Enqueue([&ran] { ++ran; });
        state.ResumeTiming();
        ThreadDispatcher::DrainQueue();
    }
    if (ran != state.iterations() * 10000) state.SkipWithError("callbacks lost");
    state.SetItemsProcessed(static_cast<std::int64_t>(ran));
}
BENCHMARK(BM_DrainTenThousand)->Unit(benchmark::kMillisecond);

// A frame in which nothing was queued: one acquire load, no lock.
void BM_DrainEmptyQueue(benchmark::State& state) {
    for (auto _ : state) ThreadDispatcher::DrainQueue();
}
BENCHMARK(BM_DrainEmptyQueue);

// The sandbox clients over a store in a temp dir, every service ready, logging off.
struct Sandbox {
    TempDir dir;
    std::unique_ptr<host::PrefsStore> prefs = host::PrefsStore::Open(dir.Path(), nullptr);
    std::unique_ptr<host::clients::SandboxAnalyticsClients> clients;
    Sandbox() {
        host::PlayerPrefs::Bind(&prefs->App());
        SDKManager::SetInTestingMode(false);
        SDKManager::FirebaseInitialized = true;
        SDKManager::GameAnalyticsInitialization = true;
        clients = std::make_unique<host::clients::SandboxAnalyticsClients>(dir.Path(), host::clients::SandboxProfile{});
    }
    ~Sandbox() {
        clients.reset();
        host::PlayerPrefs::Unbind(&prefs->App());
    }
};

Sandbox* sandbox = nullptr;

// A mediation interstitial's revenue, from the benchmark's threads (the ad networks' threads):
// four clients' calls, the writing left to their workers.
void BM_RevenueRoute(benchmark::State& state) {
    if (state.thread_index() == 0) sandbox = new Sandbox();
    host::clients::MaxAdInfo info{"max-inter-1", "INTER", "AppLovin", 0.0123, ""};
    for (auto _ : state) AnalyticsManager::InterstitialMaxEvent(info, "Level Win");
    if (state.thread_index() == 0) {
        sandbox->clients->Flush();
        delete sandbox;
        sandbox = nullptr;
    }
}
BENCHMARK(BM_RevenueRoute)->Unit(benchmark::kMicrosecond)->Threads(1)->Threads(4)->UseRealTime();

// The same with the trace written to a file, as `lancer sim --trace` does.
void BM_RevenueRouteTraced(benchmark::State& state) {
    Sandbox box;
    host::Trace trace;
    trace.Open(box.dir.Path() / "trace.jsonl");
    host::Trace::SetCurrent(&trace);
    host::clients::MaxAdInfo info{"max-inter-1", "INTER", "AppLovin", 0.0123, ""};
    for (auto _ : state) AnalyticsManager::InterstitialMaxEvent(info, "Level Win");
    box.clients->Flush();
    host::Trace::SetCurrent(nullptr);
}
BENCHMARK(BM_RevenueRouteTraced)->Unit(benchmark::kMicrosecond);

// 50,000 calls from four threads into the store, until every one is written.
void BM_EventStoreFourThreads(benchmark::State& state) {
    constexpr int THREADS = 4, CALLS = 12500;
    std::size_t expected = 0;
    Sandbox box;
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (int t = 0; t < THREADS; ++t)
            threads.emplace_back([t] {
                auto& appmetrica = host::clients::Services::AppMetrica();
                auto& firebase = host::clients::Services::Firebase();
                for (int i = 0; i < CALLS; ++i) {
                    if ((i + t) % 2) appmetrica.ReportEvent("GameData", R"({"normal":{"Level_3":"Start"}})");
                    else firebase.LogEvent("ad_impression", {{"value", 0.01 * i}, {"currency", std::string("USD")}});
                }
            });
        for (auto& th : threads) th.join();
        box.clients->Flush();
        expected += THREADS * CALLS;
    }
    std::size_t rows = box.clients->Store().Query({}).size();
    if (rows != expected) state.SkipWithError("calls lost");
    state.SetItemsProcessed(static_cast<std::int64_t>(expected));
}
BENCHMARK(BM_EventStoreFourThreads)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
