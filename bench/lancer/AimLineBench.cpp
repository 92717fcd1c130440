// The aim line through 8 mirrors and 2 portals: a staircase of mirrors turning the path right and
// up by turns, then two portals, then a wall; 11 rays and 20 points a frame. Target: at most
// 10 µs a frame for the path (tracing and drawing).

#include <benchmark/benchmark.h>

#include <memory>

#include "host/core/Host.h"
#include "host/core/Log.h"
#include "tests/lancer/AimLineScene.h"

namespace {

constexpr double FRAME = 1.0 / 60;
constexpr int POINTS = 1 + 8 + 2 * 5 + 1;

class Staircase {
public:
    Staircase() : host(std::make_unique<host::Host>()), scene(*host) {
        for (int i = 0; i < 4; ++i) {
            const float step = 5.0f * static_cast<float>(i);
            scene.Mirror({step, step + 5, 0});                      // up, turned right
            scene.Mirror({step + 5, step + 5, 0}, {-1, 1, 0});      // right, turned up
        }
        scene.Connect(scene.Portal(25, 20), {-20, 0, 0});
        scene.Connect(scene.Portal(5, -20), {-40, 0, 0});
        scene.Wall(10, -40);
        scene.Activate();
        host->Step(FRAME);
    }
    bool Traced() const {
        return scene.line->positionCount() == POINTS && scene.line->alignment == host::LineAlignment::View;
    }

    std::unique_ptr<host::Host> host;
    aimline::AimLineScene scene;
};

// The path alone, as the line's object runs it each frame.
void BM_AimLineThroughMirrorsAndPortals(benchmark::State& state) {
    host::Log::SetEchoEnabled(false);
    Staircase stairs;
    for (auto _ : state) stairs.scene.lazer->LateUpdate();
    if (!stairs.Traced()) state.SkipWithError("the path does not pass the 8 mirrors and 2 portals");
}
BENCHMARK(BM_AimLineThroughMirrorsAndPortals);

// A whole headless frame of that scene with the line on (input, physics step, the line).
void BM_AimLineFrame(benchmark::State& state) {
    host::Log::SetEchoEnabled(false);
    Staircase stairs;
    for (auto _ : state) stairs.host->Step(FRAME);
    if (!stairs.Traced()) state.SkipWithError("the path does not pass the 8 mirrors and 2 portals");
}
BENCHMARK(BM_AimLineFrame);

}  // namespace
