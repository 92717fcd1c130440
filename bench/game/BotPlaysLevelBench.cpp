// The autoplay bot plays each level of the shipped content headless, in a fresh session that
// goes straight to the game area, from the first frame to the winning kill. Reported: game
// seconds played per wall second. Target: at least 500 times faster than real time.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <ctime>
#include <filesystem>

#include "app/AutoplayBot.h"
#include "app/HeadlessLevel.h"
#include "host/core/Log.h"
#include "game/LevelManager.h"

namespace {

namespace fs = std::filesystem;

// Game seconds the bot may take on one level before the run counts it as lost.
constexpr double LEVEL_LIMIT = 60;

app::RunSettings Settings(const fs::path& scratch) {
    app::RunSettings settings;
    settings.contentOption = LANCER_SOURCE_CONTENT;
    settings.dataDirOption = scratch.string();
    settings.Resolve();
    return settings;
}

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

int LevelCount(const app::RunSettings& settings) {
    app::HeadlessLevel probe(settings, 0);
    const auto* manager = probe.Manager();
    return manager && manager->levelsDataHolder ? static_cast<int>(manager->levelsDataHolder->AllLevelDatas.size()) : 0;
}

void BotPlaysLevel(benchmark::State& state) {
    host::Log::SetEchoEnabled(false);
    std::string pattern = (fs::temp_directory_path() / "lancer-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return state.SkipWithError("no temporary folder");
    const app::RunSettings settings = Settings(pattern);
    const int level = static_cast<int>(state.range(0));
    if (level >= LevelCount(settings)) {
        fs::remove_all(pattern);
        return state.SkipWithError("the content has no such level");
    }
    double gameSeconds = 0, wallSeconds = 0, cpuSeconds = 0;
    int won = 0, touches = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh session each time, as the level checker runs it; its start is not the level.
        auto run = std::make_unique<app::HeadlessLevel>(settings, level);
        app::AutoplayBot bot(run->Host(), run->Run().Input(), 1);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ProcessCpuSeconds();
        won += run->PlayWithBot(bot, LEVEL_LIMIT);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpuSeconds += ProcessCpuSeconds() - cpuStart;
        gameSeconds += run->Host().Clocks().time;
        touches = bot.TouchesBegun();
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
    state.counters["won"] = benchmark::Counter(won, benchmark::Counter::kAvgIterations);
    state.counters["touches"] = touches;
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["x_real_time"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    // The same over the processor time of every thread of the run, which a busy machine does
    // not stretch.
    state.counters["x_real_time_cpu"] = cpuSeconds > 0 ? gameSeconds / cpuSeconds : 0;
    fs::remove_all(pattern);
}

BENCHMARK(BotPlaysLevel)->DenseRange(0, 23)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
