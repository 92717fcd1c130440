// A whole frame (input, the physics steps due, every component, the aim lines) on the heaviest
// shipped level that holds a 10x multiplier, after the lancer has flown into the pick-up: the
// eleven lancers stand and a finger drags, so every one of them aims and draws its aim line.
// The level's goal is put out of reach first, so the extra lancers' kills cannot end it.
// Target: at most 66 µs.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cmath>
#include <filesystem>

#include "app/HeadlessLevel.h"
#include "app/HeaviestLevel.h"
#include "app/ShotPrediction.h"
#include "game/GameAreaHandler.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "host/core/Log.h"
#include "host/core/Object.h"
#include "host/core/Transform.h"
#include "host/input/InputSystem.h"
#include "host/ui/Screen.h"
#include "lancer/PlayerMultiplyer.h"
#include "lancer/SpringLancerInput.h"

namespace {

namespace fs = std::filesystem;
using Lancer = lancer::SpringLancerInput;

lancer::PlayerMultiplyer* TenTimes(const host::Object& level) {
    for (auto* m : level.GetComponentsInChildren<lancer::PlayerMultiplyer>(true))
        if (m->PlayerMultiplyerTypeIs == lancer::PlayerMultiplyerType::PlayerMultiplyer10x) return m;
    return nullptr;
}

// The level's lancer and those the pick-up has released (they leave the level for the scene root).
std::vector<Lancer*> ActiveLancers(const lancer::LevelData& level, const lancer::PlayerMultiplyer& pickUp) {
    std::vector<Lancer*> lancers{level.MainLancer.Get()};
    for (const auto& extra : pickUp.AllLancerBeingSpawned)
        if (auto* l = extra.Get(); l && l->gameObject().activeInHierarchy()) lancers.push_back(l);
    return lancers;
}

void FrameOfTheHeaviestLevelWithTenLancersMore(benchmark::State& state) {
    host::Log::SetEchoEnabled(false);
    std::string pattern = (fs::temp_directory_path() / "lancer-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return state.SkipWithError("no temporary folder");
    struct Removal {
        fs::path dir;
        ~Removal() { fs::remove_all(dir); }
    } removal{pattern};
    app::RunSettings settings;
    settings.contentOption = LANCER_SOURCE_CONTENT;
    settings.dataDirOption = pattern;
    settings.Resolve();

    app::HeaviestLevel heaviest;
    {
        app::Session probe(settings);
        heaviest = app::FindHeaviestLevel(probe.Host(), [](const host::Object& level) { return TenTimes(level) != nullptr; });
    }
    if (heaviest.index < 0) return state.SkipWithError("no level holds a 10x multiplier");

    app::HeadlessLevel run(settings, heaviest.index);
    const auto& level = *run.Level();
    Lancer* lancer = level.MainLancer.Get();
    lancer::PlayerMultiplyer* pickUp = TenTimes(level.gameObject());
    auto& input = run.Run().Input();
    // The eleven lancers may kill every enemy on their way; a goal out of reach keeps the level
    // in play, so what is measured is play, not the win sequence.
    if (auto* area = run.Manager()->gameAreaHandler.Get())
        if (auto* score = area->gameManager.Get()) score->GoalScore = 1 << 30;
    // Turn the lancer straight at the pick-up (set-up, not play) and tap to launch it.
    const host::Vector3 d = pickUp->transform().position() - lancer->transform().position();
    const float heading = std::atan2(-d.x, d.y) * host::math::Rad2Deg;
    if (!app::PredictShot(*lancer, heading).takesPickUp) return state.SkipWithError("the 10x pick-up is not in a straight line");
    lancer->transform().SetEulerAngles({0, 0, heading});
    const host::Vector2 centre{host::Screen::width() * 0.5f, host::Screen::height() * 0.5f};
    input.PushTouch(0, host::TouchPhase::Began, centre);
    run.Step();
    input.PushTouch(0, host::TouchPhase::Ended, centre);
    run.Step();
    // Until the pick-up is spent and every lancer has landed (a win would end the level).
    const auto inPlay = [] { return lancer::GameAreaHandler::_gameStateIs == lancer::GameState::InProcess; };
    for (int frame = 0; frame < 600 && inPlay(); ++frame) {
        bool flying = false;
        for (const Lancer* l : ActiveLancers(level, *pickUp)) flying = flying || l->lancerStateIs == Lancer::LancerState::Moving;
        if (!flying && !pickUp->gameObject().activeInHierarchy()) break;
        run.Step();
    }
    if (!inPlay()) return state.SkipWithError("the extra lancers won the level before the measurement");
    const std::size_t lancers = ActiveLancers(level, *pickUp).size();
    if (lancers < 11) return state.SkipWithError("the 10x multiplier did not release its lancers");

    // A finger goes down and drags from side to side, every frame.
    input.PushTouch(0, host::TouchPhase::Began, centre);
    run.Step();
    float side = 40;
    for (auto _ : state) {
        input.PushTouch(0, host::TouchPhase::Moved, {centre.x + side, centre.y});
        side = -side;
        run.Step();
    }
    int aiming = 0;
    for (const Lancer* l : ActiveLancers(level, *pickUp)) aiming += l->lancerStateIs == Lancer::LancerState::Aim;
    state.counters["level"] = heaviest.index + 1;
    state.counters["objects"] = static_cast<double>(heaviest.objects);
    state.counters["lancers"] = static_cast<double>(lancers);
    state.counters["aiming"] = aiming;
    state.counters["in_play"] = inPlay();
}

BENCHMARK(FrameOfTheHeaviestLevelWithTenLancersMore)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
