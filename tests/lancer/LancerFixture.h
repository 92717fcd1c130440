#pragma once
// A lancer standing at the origin, heading 0 (flying toward +y), on a real host with physics and
// input; walls on layer 9 are seen by both its forward ray and its side rays.

#include <string>
#include <vector>

#include "game/GameAreaHandler.h"
#include "game/GameUiManager.h"
#include "host/clients/haptics/SandboxHaptics.h"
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

// One object on layer 9 with a box collider of `sx` × `sy` at (x, y), turned by `angle` degrees
// about z; `components` and `children` are more JSON, each starting with a comma.
inline std::string Box(const std::string& name, float x, float y, float sx, float sy, float angle = 0,
                       const std::string& components = "", const std::string& children = "") {
    return R"(, {"name": ")" + name + R"(", "layer": 9, "position": [)" + std::to_string(x) + ", " + std::to_string(y) +
           R"(, 0], "rotation": [0, 0, )" + std::to_string(angle) + R"(], "components": [{"type": "BoxCollider", "Size": [)" +
           std::to_string(sx) + ", " + std::to_string(sy) + ", 2]}" + components + R"(], "children": [{"name": "Anchor"})" +
           children + "]}";
}

// A button covers the bottom-left 200 × 200 pixels of the screen. `lancerFields` and
// `lancerChildren` add to the lancer (each starting with a comma).
inline std::string LancerScene(const std::string& walls = "", const std::string& lancerFields = "",
                               const std::string& lancerChildren = "") {
    return R"({"objects": [
      {"name": "Lancer", "components": [
         {"type": "SpringLancerInput", "RayCastingDetectionLayers": 512, "RayCastingLimitLayers": 512,
          "LimitRayPoint": {"ref": "Lancer", "component": "Transform"},
          "RaycastStartPoint": {"ref": "Lancer", "component": "Transform"},
          "LancerLazer": {"ref": "Lancer/Lazer", "component": "LancerLazerScript"})" +
           lancerFields + R"(}],
       "children": [{"name": "Lazer", "active": false, "components": [{"type": "LancerLazerScript"}]})" +
           lancerChildren + R"(]},
      {"name": "Tutorial"},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
         {"name": "Button", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
             "anchoredPosition": [0, 0], "sizeDelta": [200, 200]},
            {"type": "Button"}]}]})" +
           walls + "]}";
}

// Fields and children of a lancer with everything its sweep and power-ups use: enemy holders at
// the tip (0, 1.2) and the base (0, -1.2), a trail, a shield animation, three crack decals and a
// wall burst, an aim sound, the power-up visuals, a fire-ball spawn point at (0, 1.5) and the
// fire ball of templates/FireBall; the electric blast reaches layer 9 around the lancer.
inline const char* RICH_LANCER_FIELDS = R"(,
  "EnemiesHolderTipPoint": {"ref": "Lancer/Tip", "component": "Transform"},
  "EnemiesHolderBasePoint": {"ref": "Lancer/Base", "component": "Transform"},
  "autoTargetTipTransform": {"ref": "Lancer/Tip", "component": "Transform"},
  "LancerTrailEffect": {"ref": "Lancer/Trail", "component": "TrailRenderer"},
  "SheildDeflectAnimation": {"ref": "Lancer/Deflect", "component": "Animation"},
  "WallCrackPool": [{"ref": "Lancer/Crack0"}, {"ref": "Lancer/Crack1"}, {"ref": "Lancer/Crack2"}],
  "WallBreakParticle": {"ref": "Lancer/Burst", "component": "ParticleSystem"},
  "AimSound": {"ref": "Lancer/Aim", "component": "AudioSource"},
  "PowerUpFireEffectBase": {"ref": "Lancer/FireFx"},
  "PowerUpFireBall": {"template": "templates/FireBall"},
  "PowerUpFireBallSpawnPos": {"ref": "Lancer/FireSpawn", "component": "Transform"},
  "PowerUpElectricEffectBase": {"ref": "Lancer/ElectricFx"},
  "PowerUpElectricEffectOrigin": {"ref": "Lancer", "component": "Transform"},
  "PowerUpElectricLayerToEffect": 512,
  "PowerUpAutoTargetEffectBase": {"ref": "Lancer/AutoFx"})";

inline const char* RICH_LANCER_CHILDREN = R"(,
  {"name": "Tip", "position": [0, 1.2, 0]}, {"name": "Base", "position": [0, -1.2, 0]},
  {"name": "Trail", "components": [{"type": "TrailRenderer", "time": 5, "minVertexDistance": 0.1}]},
  {"name": "Deflect", "components": [{"type": "Animation", "clip": {"asset": "data/anim/Deflect"},
                                      "playAutomatically": false}]},
  {"name": "Crack0", "active": false}, {"name": "Crack1", "active": false}, {"name": "Crack2", "active": false},
  {"name": "Burst", "components": [{"type": "ParticleSystem", "playOnAwake": false, "loop": false}]},
  {"name": "Aim", "components": [{"type": "AudioSource", "playOnAwake": false}]},
  {"name": "FireFx", "active": false}, {"name": "ElectricFx", "active": false}, {"name": "AutoFx", "active": false},
  {"name": "FireSpawn", "position": [0, 1.5, 0]})";

// A fire ball that flies where it is pushed: no gravity, a trigger sphere.
inline const char* FIRE_BALL_TEMPLATE = R"({"name": "FireBall", "components": [
  {"type": "Rigidbody", "Mass": 1, "UseGravity": false},
  {"type": "SphereCollider", "Radius": 0.3, "IsTrigger": true},
  {"type": "FireBall"}]})";

// Kill labels with no cool-down: six for normal kills (N0..N5), two for head shots (H0, H1).
inline const char* KILL_LABELS = R"(, {"name": "Labels", "components": [{"type": "KillShotLabelManager",
   "CoolDownTimeIntervel": 0,
   "KillShotsMain": [{"ref": "Labels/N0"}, {"ref": "Labels/N1"}, {"ref": "Labels/N2"}, {"ref": "Labels/N3"},
                     {"ref": "Labels/N4"}, {"ref": "Labels/N5"}],
   "KillShotsHeadShotMain": [{"ref": "Labels/H0"}, {"ref": "Labels/H1"}]}],
  "children": [{"name": "N0"}, {"name": "N1"}, {"name": "N2"}, {"name": "N3"}, {"name": "N4"}, {"name": "N5"},
               {"name": "H0"}, {"name": "H1"}]})";

class LancerTest : public coretest::HostTest {
protected:
    using State = lancer::SpringLancerInput::LancerState;

    void Load(const std::string& walls = "", const std::string& lancerFields = "",
              const std::string& lancerChildren = "") {
        Start({{"Main", LancerScene(walls, lancerFields, lancerChildren)}});
        input = &H().AddSystem<host::InputSystem>(H());
        H().AddSystem<host::EventSystem>();
        H().AddSystem<host::PhysicsWorld>();
        H().LoadSceneNow(0);
        lancer::GameAreaHandler::_gameStateIs = lancer::GameState::InProcess;
        lancer::GameUiManager::_tutorialBase = &Find("Tutorial");
        Frames(1);
    }
    // The lancer with everything it can use, among `objects`.
    void LoadRich(const std::string& objects = "") {
        dir.Write("templates/FireBall.json", FIRE_BALL_TEMPLATE);
        dir.Write("data/anim/Deflect.json", R"({"type": "AnimationClip", "name": "Deflect", "length": 0.3})");
        dir.Write("data/sounds/Tone.json", R"({"type": "AudioClip", "recipe": {"wave": "sine", "freq": 440, "seconds": 0.3}})");
        Load(objects, RICH_LANCER_FIELDS, RICH_LANCER_CHILDREN);
    }
    // Kill labels shown so far, normal ("N") or head shot ("H").
    int LabelsShown(char kind) {
        int shown = 0;
        for (int i = 0; i < 6; ++i)
            if (auto* label = H().Find("Labels/" + std::string(1, kind) + std::to_string(i)); label && label->activeSelf()) ++shown;
        return shown;
    }
    // The game's kill records, as "enemy:bodyPart:effect".
    std::vector<std::string> Kills() {
        std::vector<std::string> kills;
        for (auto& r : trace.Records("game"))
            if (r["op"] == "kill")
                kills.push_back(r["enemy"].get<std::string>() + ":" + r["bodyPart"].get<std::string>() + ":" +
                                r["effect"].get<std::string>());
        return kills;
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
    // Every hit the lancer feels is a haptic pulse, so a client must be bound.
    host::clients::SandboxHaptics haptics;
};

}  // namespace lancertest
