// Building a level: its template of about 150 objects copied under the level manager and wired
// to the game area (goal, enemies, lancer, camera, label, tutorial, level-start event).
// Target: at most 1 ms.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "game/GameAreaHandler.h"
#include "game/LevelManager.h"
#include "host/core/Host.h"
#include "host/core/Log.h"
#include "host/core/Object.h"
#include "host/prefs/PlayerPrefs.h"
#include "host/prefs/PrefsStore.h"
#include "tests/analytics/RecordingClients.h"
#include "tests/game/GameAreaContent.h"

namespace {

namespace fs = std::filesystem;

// Creates the parent folders first, because an ofstream does not make missing directories. The
// stream is a temporary, so the file is flushed and closed when the statement ends, before any
// later reader opens it.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

void BuildLevelOf150Objects(benchmark::State& state) {
    host::Log::SetEchoEnabled(false);
    std::string pattern = (fs::temp_directory_path() / "lancer-bench-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so pattern holds the real folder name only after
    // this call.
    if (!mkdtemp(pattern.data())) return state.SkipWithError("no temporary folder");
    const fs::path root = pattern;
    // 1 root, 1 lancer, 1 camera marker and 49 enemies of 3 objects each: 150 objects.
    Write(root / "levels/Big.json", gamecontent::LevelTemplate(49));
    Write(root / "data/GameData.json", R"({"type": "GameData"})");
    Write(root / "data/Levels.json", R"({"type": "LevelsDataHolderScriptable", "AllLevelDatas": [{"template": "levels/Big"}]})");
    Write(root / "scenes/GameArea.json", gamecontent::GAME_AREA);
    Write(root / "scenes/build.json", R"({"scenes": ["GameArea"]})");
    {
        // Declared first in this block and so destroyed last, after the host and the clients.
        auto prefs = host::PrefsStore::Open(root / "data-dir", nullptr);
        host::PlayerPrefs::Bind(&prefs->App());
        RecordingClients clients;
        host::HostOptions options;
        options.contentRoot = root;
        host::Host h(options);
        h.LoadSceneNow(0);
        h.Step(1.0 / 60);
        auto* manager = h.Find("Levels")->GetComponent<lancer::LevelManager>();
        std::size_t objects = 0;
        for (auto _ : state) {
            manager->SetupLevelData();
            manager->SetupControllerData();
            state.PauseTiming();
            // Counted while the new level still stands; the removal and the extra frame below stay
            // untimed and keep levels from piling up between iterations.
            objects = h.ObjectCount();
            h.Destroy(*manager->TempLevelSpawnedObject.Get());
            h.Step(1.0 / 60);
            clients.Clear();
            state.ResumeTiming();
        }
        // The last level is gone by now, so the difference is the level alone: with 20 scene
        // objects, 170 - 20 = 150.
        state.counters["levelObjects"] = static_cast<double>(objects - h.ObjectCount());
        host::PlayerPrefs::Unbind(&prefs->App());
    }
    // Runs after the inner block has closed, when the host and the store using this folder no
    // longer exist.
    fs::remove_all(root);
}
BENCHMARK(BuildLevelOf150Objects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
