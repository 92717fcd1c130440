// The ads policy's budget: a show request through every gate when no source has an ad, and the
// per-frame cost of the services object while nothing happens. Both on the program's own
// services object after its start-up against the sandbox networks, with logging off.

#include <benchmark/benchmark.h>

#include "analytics/ThreadDispatcher.h"
#include "tests/ads/IdleServices.h"

using namespace KestrelvaneMediation;

namespace {

// Every gate passes (ads kept, no review mode, 4 GB, nothing showing, cool-down over), then both
// sources are asked and neither has an interstitial.
void BM_ShowRequestNothingReady(benchmark::State& state) {
    IdleServices services;
    AdsManager& ads = services.run.Ads();
    if (ads.IsInterstitialLoaded() || !ads.CanShowAdNow) state.SkipWithError("a source is ready or the cool-down runs");
    for (auto _ : state) ads.ShowIntersitial("Level Win", InterstitialType::Mediation, true, false);
    if (AdsManager::IsAdShowing) state.SkipWithError("an ad was shown");
}
BENCHMARK(BM_ShowRequestNothingReady);

// The stored "RemoveAds", read at every request.
void BM_IsAdsRemoved(benchmark::State& state) {
    IdleServices services;
    for (auto _ : state) benchmark::DoNotOptimize(AdsManager::IsAdsRemoved());
}
BENCHMARK(BM_IsAdsRemoved);

// What the frame loop runs of the services object in a frame: its components' Update and
// LateUpdate, and the dispatch queue's drain with nothing queued.
void BM_ServicesIdleFrame(benchmark::State& state) {
    IdleServices services;
    for (auto _ : state) services.Frame();
    state.counters["components"] = static_cast<double>(services.components.size());
}
BENCHMARK(BM_ServicesIdleFrame);

}  // namespace

BENCHMARK_MAIN();
