// What a committed preference write and a read cost (each write waits for the disk).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "host/prefs/PrefsStore.h"

namespace {

// Gives each benchmark a fresh directory of its own. It is declared before the store in each
// function, so the store is destroyed first and the directory removed after it.
class BenchDir {
public:
    BenchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lancer-bench-XXXXXX").string();
        // mkdtemp replaces the X's inside the string itself, so the path can be taken only after
        // it succeeds.
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~BenchDir() {
        // The error_code form reports failure without throwing, which a destructor must not do.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

void BM_PrefsSetInt(benchmark::State& state) {
    BenchDir dir;
    auto store = host::PrefsStore::Open(dir.path, nullptr);
    std::int32_t value = 0;
    // The value grows each time, so no write repeats the one before.
    for (auto _ : state) benchmark::DoNotOptimize(store->App().SetInt("Level_", ++value));
}
BENCHMARK(BM_PrefsSetInt);

void BM_PrefsGetInt(benchmark::State& state) {
    BenchDir dir;
    auto store = host::PrefsStore::Open(dir.path, nullptr);
    for (int i = 0; i < 100; ++i) store->App().SetInt("key" + std::to_string(i), i);
    for (auto _ : state) benchmark::DoNotOptimize(store->App().GetInt("key50"));
}
BENCHMARK(BM_PrefsGetInt);

void BM_PrefsOpen(benchmark::State& state) {
    BenchDir dir;
    host::PrefsStore::Open(dir.path, nullptr)->App().SetInt("Level_", 1);
    // The handle is dropped within the iteration, so releasing it is timed too.
    for (auto _ : state) benchmark::DoNotOptimize(host::PrefsStore::Open(dir.path, nullptr));
}
BENCHMARK(BM_PrefsOpen);

}  // namespace

BENCHMARK_MAIN();
