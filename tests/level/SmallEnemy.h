#pragma once
// A small standing enemy for scenes built in tests, shaped like the first level's: a main
// collider (the hull) that encloses a head, a spine and a hip, each limb a collider with a
// kinematic body, all on layer 9; a hidden auto-target marker; a hit effect per kind.
//
// Seen from below along x = 0 a ray meets the hull 1.4 under the enemy's position and the hip
// 0.7 under it; seen from above it meets the hull 1.8 over it and the head 1.7 over it.

#include <string>

namespace leveltest {

constexpr float HULL_BELOW = 1.4f;
constexpr float HIP_BELOW = 0.7f;
constexpr float HEAD_ABOVE = 1.7f;

// `extra` adds controller fields (starting with a comma).
inline std::string SmallEnemy(const std::string& n, float x, float y, const std::string& extra = "") {
    return R"(, {"name": ")" + n + R"(", "layer": 9, "position": [)" + std::to_string(x) + ", " + std::to_string(y) +
           R"(, 0], "components": [
      {"type": "EnemyBaseController", "enemyHandler": {"ref": ")" + n + R"(", "component": "EnemyHandler"},
       "NormalHitEffect": {"ref": ")" + n + R"(/FxNormal", "component": "ParticleSystem"},
       "FireHitEffect": {"ref": ")" + n + R"(/FxFire", "component": "ParticleSystem"},
       "ElectricHitEffect": {"ref": ")" + n + R"(/FxElectric", "component": "ParticleSystem"},
       "AutoTargetHitPoint": {"ref": ")" + n + R"(/Marker"},
       "BodyPartToUseForAutoTargetKill": {"ref": ")" + n + R"(/Spine", "component": "EnemyBodyPart"})" + extra + R"(},
      {"type": "EnemyHandler", "MainCollider": {"ref": ")" + n + R"(", "component": "CapsuleCollider"},
       "BodyParts": [{"ref": ")" + n + R"(/Head", "component": "EnemyBodyPart"},
                     {"ref": ")" + n + R"(/Spine", "component": "EnemyBodyPart"},
                     {"ref": ")" + n + R"(/Hip", "component": "EnemyBodyPart"}]},
      {"type": "CapsuleCollider", "Radius": 0.6, "Height": 3.2, "Direction": 1, "Center": [0, 0.2, 0]}],
     "children": [
      {"name": "FxNormal", "components": [{"type": "ParticleSystem", "playOnAwake": false, "loop": false}]},
      {"name": "FxFire", "components": [{"type": "ParticleSystem", "playOnAwake": false, "loop": false}]},
      {"name": "FxElectric", "components": [{"type": "ParticleSystem", "playOnAwake": false, "loop": false}]},
      {"name": "Marker", "active": false, "position": [0, 0.5, 0]},
      {"name": "Head", "position": [0, 1.3, 0], "layer": 9, "components": [
        {"type": "EnemyBodyPart", "enemyBodyPartIs": "Head"}, {"type": "SphereCollider", "Radius": 0.4},
        {"type": "Rigidbody", "IsKinematic": true, "Mass": 1}]},
      {"name": "Spine", "position": [0, 0.5, 0], "layer": 9, "components": [
        {"type": "EnemyBodyPart", "enemyBodyPartIs": "Spine"},
        {"type": "CapsuleCollider", "Radius": 0.45, "Height": 1.2, "Direction": 1},
        {"type": "Rigidbody", "IsKinematic": true, "Mass": 3}]},
      {"name": "Hip", "position": [0, -0.3, 0], "layer": 9, "components": [
        {"type": "EnemyBodyPart", "enemyBodyPartIs": "Hip"}, {"type": "SphereCollider", "Radius": 0.4},
        {"type": "Rigidbody", "IsKinematic": true, "Mass": 2}]}]})";
}

}  // namespace leveltest
