#include "lancer/SpringLancerInput.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "feedback/GameDebugs.h"
#include "feedback/VibrationManager.h"
#include "game/GameAreaHandler.h"
#include "host/core/Object.h"
#include "host/core/Time.h"
#include "host/core/Transform.h"
#include "lancer/LancerTrace.h"
#include "lancer/PlayerMultiplyer.h"
#include "level/AutoTargetAttacher.h"
#include "level/Breakables.h"
#include "level/ElectricAttacher.h"
#include "level/EnemyBodyPart.h"
#include "level/EnemyHandler.h"
#include "level/ExitSafeArea.h"
#include "level/FireAttacher.h"
#include "level/InLevelItems.h"
#include "level/InLevelItemsPowerups.h"
#include "level/MirrorScript.h"
#include "level/PortalScript.h"
#include "level/SheildScript.h"

namespace lancer {

namespace {

constexpr float RAD_TO_DEG = 57.29578f;
// How far off a mirror or shield the lancer is put along its new heading.
constexpr float REFLECT_CLEARANCE = 0.05f;
const host::Vector3 Z_AXIS{0, 0, 1};

const EnemyBaseController* EnemyOf(const EnemyBodyPart& part) {
    const auto* handler = part.enemyHandler.Get();
    return handler ? handler->enemyBaseController.Get() : nullptr;
}

}  // namespace

// The lancer flies through a living enemy's hull (the main collider that encloses the limbs: the
// limb inside decides) and through the limbs of an enemy that is already dead.
bool SpringLancerInput::LookedThrough(const host::Collider& collider) {
    const host::Object& object = collider.gameObject();
    if (const auto* part = object.GetComponent<EnemyBodyPart>()) {
        const auto* enemy = EnemyOf(*part);
        return enemy && enemy->IsDead;
    }
    const auto* handler = object.GetComponentInParent<EnemyHandler>();
    return handler && handler->MainCollider.Get() == &collider;
}

host::Quaternion SpringLancerInput::HeadingAlong(const host::Vector3& direction) {
    return host::math::AngleAxis(std::atan2(direction.y, direction.x) * RAD_TO_DEG - 90.0f, Z_AXIS);
}

bool SpringLancerInput::CastForward(const host::Vector3& from, const host::Vector3& direction) {
    const auto mask = static_cast<host::LayerMask>(RayCastingDetectionLayers);
    // Only what lies within reach acts; the first thing on the ray further away leaves the
    // lancer flying exactly as nothing would. A ray just past that reach finds the same first
    // hit without walking the whole level (a unit more, so a hit right at a reach still counts).
    const float reach = std::max({forwardRayItemsCheckDistance, forwardRayStopCheckDistance, EnemyReach()}) + 1;
    return host::Physics::Raycast(
        from, direction, std::min(forwardRayMaxDistance, reach), mask,
        [](const host::Collider& c) { return !LookedThrough(c); }, hit);
}

void SpringLancerInput::RaycastForward() {
    const host::Transform* origin = RaycastStartPoint.Get();
    if (!origin) return;
    RemoveHitParticleParent = false;
    if (!CastForward(origin->position(), transform().up())) return;
    host::Object& hitObject = hit.collider->gameObject();
    // The line is only ever written with the switch on: no text is built on the hot path otherwise.
    if (GameDebugs::CanShowDebugs) GameDebugs::Log("Raycast Hit: " + hitObject.name, false);

    if ((inLevelItems = hitObject.GetComponent<InLevelItems>())) {
        if (hit.distance > forwardRayItemsCheckDistance) return;
        ReactToItem(hitObject);
        inLevelItems->DoOnHit(hit.point, RemoveHitParticleParent);
        return;
    }
    if (lancerStateIs != LancerState::Moving) return;

    if ((enemyBodyPart = hitObject.GetComponent<EnemyBodyPart>())) {
        if (hit.distance > EnemyReach()) return;
        GameDebugs::Log("EnemyBodyPart", false);
        // A dead enemy's limb is passed: nothing happens and the lancer flies on.
        if (enemyBodyPart->DetectEnemyToKill(hit.point, CurrentHolder(), CurrentHitEffect()))
            AfterKill(hit.point, *enemyBodyPart);
        return;
    }

    // Anything else is a wall, ignored for a moment after a reflection so that the surface the
    // lancer just left cannot stop it.
    if (host::Time::time() >= lastReflectTime + reflectCooldown && hit.collider &&
        hit.distance <= forwardRayStopCheckDistance) {
        const host::Vector3 normal = hit.normal, point = hit.point;
        StopLancer(normal, point);
        CreateWallEffect(normal, point);
        if (CanShakeCamera) GameAreaHandler::ShakeCamera();
        VibrationManager::VibrateOnGroundHit();
    }
}

void SpringLancerInput::ReactToItem(host::Object& item) {
    const host::Vector3 normal = hit.normal, point = hit.point;
    if ((exitSafeArea = item.GetComponent<ExitSafeArea>())) {
        ResetToRespawnPosition();
        CreateWallEffect(normal, point);
        if (CanShakeCamera) GameAreaHandler::ShakeCamera();
        VibrationManager::VibrateOnGroundHit();
    } else if ((mirrorScript = item.GetComponent<MirrorScript>())) {
        ReflectLancer(normal, point);
        lastReflectTime = host::Time::time();
        VibrationManager::VibrateOnMirror();
    } else if ((sheildScript = item.GetComponent<SheildScript>())) {
        SheildDeflect(normal, point);
        lastReflectTime = host::Time::time();
        VibrationManager::VibrateOnShield();
    } else if ((portalScript = item.GetComponent<PortalScript>())) {
        // Within the cool-down the lancer is just out of the other portal: only the hit effects.
        if (host::Time::time() >= lastPortalTime + portalCooldown) {
            lastPortalTime = host::Time::time();
            PortalSwitch();
            VibrationManager::VibrateOnPortal();
        }
    } else if ((breakables = item.GetComponent<Breakables>())) {
        breakables->Break(point);
        VibrationManager::VibrateOnBreakables();
    } else if ((inLevelItemsPowerups = item.GetComponent<InLevelItemsPowerups>())) {
        // The pick-up hides itself: its effects must leave it to be seen and heard.
        RemoveHitParticleParent = true;
        if ((playerMultiplyer = item.GetComponent<PlayerMultiplyer>())) {
            playerMultiplyer->SpawnPlayers(transform().position(), transform().rotation(), LastSavedPosition,
                                           LastSavedRotation, PowerUpFireActive, PowerUpElectricActive);
            // The level gives its enemy list to the main lancer only; the extra lancers need it
            // for an auto-target pick-up of their own.
            for (auto& extra : playerMultiplyer->AllLancerBeingSpawned)
                if (auto* other = extra.Get(); other && !other->AllEnemies) other->SetupBase(AllEnemies);
            ChangeAudioSound(static_cast<int>(playerMultiplyer->PlayerMultiplyerTypeIs));
            TraceLancer("armed", [&] {
                return nlohmann::json{{"power", "multiplier"},
                                      {"lancers", playerMultiplyer->AllLancerBeingSpawned.size()}};
            });
        } else if ((fireAttacher = item.GetComponent<FireAttacher>())) {
            PowerUpFireShow();
        } else if ((electricAttacher = item.GetComponent<ElectricAttacher>())) {
            PowerUpElectricShow();
        } else if ((autoTargetAttacher = item.GetComponent<AutoTargetAttacher>())) {
            PowerUpAutoTargetShow();
        }
        inLevelItemsPowerups->UsePowerUp();
        VibrationManager::VibrateOnPowerUp();
    }
}

float SpringLancerInput::EnemyReach() const {
    const float step = host::Time::timeScale() < 1 ? host::Time::deltaTime() : host::Time::fixedDeltaTime();
    return std::max(forwardRayEnemyCheckDistance, CurrentMovingSpeed * step);
}

host::Transform* SpringLancerInput::CurrentHolder() const {
    return HookOnTip ? EnemiesHolderTipPoint.Get() : EnemiesHolderBasePoint.Get();
}

EnemyHitEffect SpringLancerInput::CurrentHitEffect() const {
    if (PowerUpFireActive) return EnemyHitEffect::Fire;
    if (PowerUpElectricActive) return EnemyHitEffect::Electric;
    return EnemyHitEffect::Normal;
}

void SpringLancerInput::AfterKill(const host::Vector3& hitPoint, const EnemyBodyPart& part) {
    PowerUpFireShoot();
    PowerUpElectricShoot();
    PowerUpAutoTargetShoot();
    GameAreaHandler::killShotLabelManagerNextKill(hitPoint, part);
}

void SpringLancerInput::ReflectLancer(const host::Vector3& collisionNormal, const host::Vector3& contactPoint) {
    GameDebugs::Log("ReflectLancer", false);
    Deflect(collisionNormal, contactPoint, MovingSpeedOnMirrorReflect);
    TraceLancer("reflect", [&] {
        return nlohmann::json{{"position", TracePoint(transform().position())},
                              {"heading", initialZRotation},
                              {"speed", CurrentMovingSpeed}};
    });
}

void SpringLancerInput::SheildDeflect(const host::Vector3& collisionNormal, const host::Vector3& contactPoint) {
    if (auto* animation = SheildDeflectAnimation.Get()) animation->Play();
    Deflect(collisionNormal, contactPoint, MovingSpeedOnSheildDeflect);
    TraceLancer("deflect", [&] {
        return nlohmann::json{{"position", TracePoint(transform().position())},
                              {"heading", initialZRotation},
                              {"speed", CurrentMovingSpeed}};
    });
}

void SpringLancerInput::Deflect(const host::Vector3& collisionNormal, const host::Vector3& contactPoint, float speed) {
    const host::Vector3 d = transform().up();
    const host::Vector3 r = d - 2.0f * glm::dot(d, collisionNormal) * collisionNormal;
    const float length = glm::length(r);
    const host::Vector3 away = length > 0.00001f ? r / length : host::Vector3{0, 0, 0};
    transform().SetPositionAndRotation(contactPoint + away * REFLECT_CLEARANCE, HeadingAlong(r));
    initialZRotation = NormalizeAngle(transform().eulerAngles().z);
    CurrentMovingSpeed = speed;
}

void SpringLancerInput::PortalSwitch() {
    const PortalScript* entry = portalScript;
    const PortalScript* connected = entry ? entry->ConnectedPortal.Get() : nullptr;
    const host::Transform* exit = connected ? connected->PortalLancerSpwanPos.Get() : nullptr;
    // A portal without a partner is only an item with hit effects.
    if (!exit) return;
    const host::Transform& in = entry->transform();
    const host::Vector3 from = transform().position();
    const host::Vector3 position = exit->TransformPoint(in.InverseTransformPoint(from));
    const host::Quaternion rotation = exit->rotation() * (glm::inverse(in.rotation()) * transform().rotation());
    transform().SetPositionAndRotation(position, rotation);
    if (auto* trail = LancerTrailEffect.Get()) trail->Clear();
    TraceLancer("portal", [&] {
        return nlohmann::json{{"from", TracePoint(from)},
                              {"to", TracePoint(position)},
                              {"heading", NormalizeAngle(transform().eulerAngles().z)}};
    });
}

void SpringLancerInput::CreateWallEffect(const host::Vector3& collisionNormal, const host::Vector3& contactPoint) {
    if (!CanCreateWallEffects) return;
    WallPointPos = contactPoint + decalOffset * collisionNormal;
    WallPointRot = host::math::LookRotation(-collisionNormal, host::math::Up());
    if (auto* burst = WallBreakParticle.Get()) {
        if (burst->transform().parent()) burst->transform().SetParent(nullptr, true);
        burst->transform().SetPositionAndRotation(contactPoint, transform().rotation());
        burst->Play();
    }
    if (WallCrackPool.empty()) return;
    // Content may set any index; the pool is only ever read inside its bounds.
    const int size = static_cast<int>(WallCrackPool.size());
    if (WallCrackPoolIndex < 0 || WallCrackPoolIndex >= size) WallCrackPoolIndex = 0;
    if (auto* decal = WallCrackPool[static_cast<std::size_t>(WallCrackPoolIndex)].Get()) {
        if (decal->transform().parent()) decal->transform().SetParent(nullptr, true);
        // Off and on again restarts whatever the decal plays when it appears.
        decal->SetActive(false);
        decal->transform().SetPositionAndRotation(WallPointPos, WallPointRot);
        decal->SetActive(true);
    }
    WallCrackPoolIndex = (WallCrackPoolIndex + 1) % size;
}

void SpringLancerInput::ShakeCamera() {
    if (CanShakeCamera) GameAreaHandler::ShakeCamera();
}

void SpringLancerInput::ChangeAudioSound(int PlayerMultiplyerTypeIs) {
    float divisor = 1;
    switch (static_cast<PlayerMultiplyerType>(PlayerMultiplyerTypeIs)) {
        case PlayerMultiplyerType::PlayerMultiplyer3x: divisor = 3; break;
        case PlayerMultiplyerType::PlayerMultiplyer5x: divisor = 5; break;
        case PlayerMultiplyerType::PlayerMultiplyer10x: divisor = 10; break;
    }
    if (auto* sound = AimSound.Get()) sound->volume /= divisor;
}

}  // namespace lancer
