// A whole frame of a lancer in a walled box: aiming (a finger dragging, side rays each frame) and
// flying (forward ray and a movement step each physics step, and the sweep after the frame).

#include <benchmark/benchmark.h>

#include <memory>

#include "game/GameAreaHandler.h"
#include "host/core/Host.h"
#include "host/core/Object.h"
#include "host/core/Transform.h"
#include "host/input/InputSystem.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/PhysicsWorld.h"
#include "host/ui/EventSystem.h"
#include "lancer/SpringLancerInput.h"
#include "tests/support/QuietHaptics.h"

namespace {

constexpr int WALL_LAYER = 9;
constexpr double FRAME = 1.0 / 60;

class Box {
public:
    Box() : host(std::make_unique<host::Host>()) {
        input = &host->AddSystem<host::InputSystem>(*host);
        host->AddSystem<host::EventSystem>();
        host->AddSystem<host::PhysicsWorld>();
        const struct { host::Vector3 at, size; } walls[] = {
            {{0, 100, 0}, {200, 1, 2}}, {{0, -100, 0}, {200, 1, 2}},
            {{100, 0, 0}, {1, 200, 2}}, {{-100, 0, 0}, {1, 200, 2}}};
        for (const auto& w : walls) {
            host::Object& wall = host->CreateObject("Wall");
            wall.SetLayer(WALL_LAYER);
            wall.transform().SetPosition(w.at);
            wall.AddComponent<host::BoxCollider>().SetSize(w.size);
        }
        host::Object& object = host->CreateObject("Lancer");
        lancer = &object.AddComponent<lancer::SpringLancerInput>();
        lancer->RayCastingDetectionLayers = lancer->RayCastingLimitLayers = 1 << WALL_LAYER;
        lancer->LimitRayPoint = &object.transform();
        lancer->RaycastStartPoint = &object.transform();
        lancer::GameAreaHandler::_gameStateIs = lancer::GameState::InProcess;
        host->Step(FRAME);
    }
    void Touch(host::TouchPhase phase, host::Vector2 at) {
        input->PushTouch(0, phase, at);
        host->Step(FRAME);
    }

    // A wall stop is felt as a pulse; the client keeps no record of them.
    testsupport::QuietHaptics haptics;
    std::unique_ptr<host::Host> host;
    host::InputSystem* input = nullptr;
    lancer::SpringLancerInput* lancer = nullptr;
};

void BM_AimingFrame(benchmark::State& state) {
    Box box;
    box.Touch(host::TouchPhase::Began, {500, 500});
    int i = 0;
    for (auto _ : state) {
        // Back and forth, so the lancer turns both ways and never stops turning.
        box.input->PushTouch(0, host::TouchPhase::Moved, {500.0f + static_cast<float>((i++ % 200) - 100), 500});
        box.host->Step(FRAME);
    }
    if (box.lancer->lancerStateIs != lancer::SpringLancerInput::LancerState::Aim) state.SkipWithError("not aiming");
}
BENCHMARK(BM_AimingFrame);

void BM_FlyingFrame(benchmark::State& state) {
    Box box;
    box.Touch(host::TouchPhase::Began, {500, 500});
    box.Touch(host::TouchPhase::Ended, {500, 500});
    for (auto _ : state) {
        box.host->Step(FRAME);
        if (box.lancer->lancerStateIs != lancer::SpringLancerInput::LancerState::Moving) {
            // Stopped at a wall: take off again (it faces away from the wall now).
            box.lancer->LancerStartMovement();
        }
    }
}
BENCHMARK(BM_FlyingFrame);

}  // namespace

BENCHMARK_MAIN();
