#pragma once
// A lancer standing at the origin, heading 0 (flying toward +y), on a real host with physics and
// input; walls on layer 9 are seen by both its forward ray and its side rays.

#include <string>

#include "game/GameAreaHandler.h"
#include "game/GameUiManager.h"
#include "host/input/InputSystem.h"
#include "host/physics/PhysicsWorld.h"
#include "host/ui/EventSystem.h"
#include "lancer/SpringLancerInput.h"
#include "tests/core/CoreTestSupport.h"

namespace lancertest {

constexpr int WALL_LAYERS = 1 << 9;

// One wall as a scene object: a box of `size` at `position` on layer 9.
inline std::string Wall(const std::string& name, float x, float y, float sx, float sy) {
    return R"(, {"name": ")" + name + R"(", "layer": 9, "position": [)" + std::to_string(x) + ", " + std::to_string(y) +
           R"(, 0], "components": [{"type": "BoxCollider", "Size": [)" + std::to_string(sx) + ", " + std::to_string(sy) +
           ", 2]}]}";
}

// A button covers the bottom-left 200 × 200 pixels of the screen.
inline std::string LancerScene(const std::string& walls = "") {
    return R"({"objects": [
      {"name": "Lancer", "components": [
         {"type": "SpringLancerInput", "RayCastingDetectionLayers": 512, "RayCastingLimitLayers": 512,
          "LimitRayPoint": {"ref": "Lancer", "component": "Transform"},
          "RaycastStartPoint": {"ref": "Lancer", "component": "Transform"},
          "LancerLazer": {"ref": "Lancer/Lazer", "component": "LancerLazerScript"}}],
       "children": [{"name": "Lazer", "active": false, "components": [{"type": "LancerLazerScript"}]}]},
      {"name": "Tutorial"},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
         {"name": "Button", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
             "anchoredPosition": [0, 0], "sizeDelta": [200, 200]},
            {"type": "Button"}]}]})" +
           walls + "]}";
}

class LancerTest : public coretest::HostTest {
protected:
    using State = lancer::SpringLancerInput::LancerState;

    void Load(const std::string& walls = "") {
        Start({{"Main", LancerScene(walls)}});
        input = &H().AddSystem<host::InputSystem>(H());
        H().AddSystem<host::EventSystem>();
        H().AddSystem<host::PhysicsWorld>();
        H().LoadSceneNow(0);
        lancer::GameAreaHandler::_gameStateIs = lancer::GameState::InProcess;
        lancer::GameUiManager::_tutorialBase = &Find("Tutorial");
        Frames(1);
    }
    lancer::SpringLancerInput& Lancer() { return Get<lancer::SpringLancerInput>("Lancer"); }
    host::Vector3 Position() { return Find("Lancer").transform().position(); }
    float Heading() { return lancer::SpringLancerInput::NormalizeAngle(Find("Lancer").transform().eulerAngles().z); }
    // One frame with one touch event of finger 0.
    void Touch(host::TouchPhase phase, host::Vector2 at, double dt = 1.0 / 60) {
        input->PushTouch(0, phase, at);
        Frames(1, dt);
    }

    // A tap: the lancer aims for one frame and flies off in its heading.
    void Launch() {
        Touch(host::TouchPhase::Began, {500, 500});
        Touch(host::TouchPhase::Ended, {500, 500});
    }

    host::InputSystem* input = nullptr;
};

}  // namespace lancertest
