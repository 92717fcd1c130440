#include "lancer/SpringLancerInput.h"

#include <algorithm>

#include "feedback/GameDebugs.h"
#include "game/GameAreaHandler.h"
#include "host/core/Host.h"
#include "host/core/Object.h"
#include "host/core/Time.h"
#include "host/core/Transform.h"
#include "lancer/LancerTrace.h"
#include "level/EnemyBodyPart.h"

namespace lancer {

namespace {

// The automatic flight has arrived when the tip is this close to the enemy's aim point.
constexpr float ARRIVAL_DISTANCE = 0.1f;
// Below this squared distance the heading toward the target is left as it is.
constexpr float MIN_TURN_DISTANCE_SQUARED = 0.001f;

void SetActive(const host::Ref<host::Object>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}

}  // namespace

void SpringLancerInput::PowerUpFireShow() {
    PowerUpFireActive = true;
    SetActive(PowerUpFireEffectBase, true);
    // The fire balls appear there when the power-up is spent; until then it shows nothing.
    if (auto* spawn = PowerUpFireBallSpawnPos.Get()) spawn->gameObject().SetActive(false);
    TraceLancer("armed", [&] { return nlohmann::json{{"power", "fire"}}; });
}

void SpringLancerInput::PowerUpElectricShow() {
    PowerUpElectricActive = true;
    SetActive(PowerUpElectricEffectBase, true);
    TraceLancer("armed", [&] { return nlohmann::json{{"power", "electric"}}; });
}

void SpringLancerInput::PowerUpAutoTargetShow() {
    PowerUpAutoTargetActive = true;
    PowerUpAutoTargetMode = false;
    SetActive(PowerUpAutoTargetEffectBase, true);
    if (AllEnemies)
        for (auto& ref : *AllEnemies)
            if (auto* enemy = ref.Get(); enemy && !enemy->IsDead) enemy->ShowAutoTarget();
    TraceLancer("armed", [&] { return nlohmann::json{{"power", "autoTarget"}}; });
}

void SpringLancerInput::PowerUpFireShoot() {
    if (!PowerUpFireActive) return;
    PowerUpFireActive = false;
    SetActive(PowerUpFireEffectBase, false);
    auto* spawn = PowerUpFireBallSpawnPos.Get();
    if (spawn) spawn->gameObject().SetActive(true);
    TraceLancer("spent", [&] { return nlohmann::json{{"power", "fire"}}; });
    if (!spawn || !PowerUpFireBall) return;
    // One ball along the spawn point's up axis, one along its right axis.
    for (const host::Vector3& direction : {spawn->up(), spawn->right()}) {
        host::Object* ball = host::Instantiate(*PowerUpFireBall, spawn->position(), host::math::Identity());
        TempFireBall = ball;
        TempFireBallRigidbody = ball ? ball->GetComponent<host::Rigidbody>() : nullptr;
        if (auto* body = TempFireBallRigidbody.Get())
            body->AddForce(direction * fireballForce, host::ForceMode::Impulse);
    }
}

void SpringLancerInput::PowerUpElectricShoot() {
    if (!PowerUpElectricActive) return;
    PowerUpElectricActive = false;
    SetActive(PowerUpElectricEffectBase, false);
    TraceLancer("spent", [&] { return nlohmann::json{{"power", "electric"}}; });
    PowerUpElectricShoot_EffectRadiusChecking();
}

void SpringLancerInput::PowerUpElectricShoot_EffectRadiusChecking() {
    // Without a blast origin of its own the blast goes off around the lancer.
    const host::Transform* origin = PowerUpElectricEffectOrigin.Get();
    if (!origin) origin = &transform();
    host::Physics::OverlapSphere(
        origin->position(), PowerUpElectricRadiusToEffect, PowerUpElectricShootEffectRadiusCheckObjs,
        static_cast<host::LayerMask>(PowerUpElectricLayerToEffect), host::QueryTriggerInteraction::Collide);
    // The blast's kills give no labels and set off no further power-ups.
    for (host::Collider* collider : PowerUpElectricShootEffectRadiusCheckObjs) {
        if (auto* part = collider->GetComponent<EnemyBodyPart>())
            part->DetectEnemyToKill(collider->transform().position(), nullptr, EnemyHitEffect::Electric);
    }
}

void SpringLancerInput::PowerUpAutoTargetShoot() {
    if (!PowerUpAutoTargetActive || PowerUpAutoTargetMode) return;
    CanUseInput = false;
    PowerUpAutoTargetMode = true;
    AllEnemyAutoTargetPoints.clear();
    AllEnemiesAutoTargetable.clear();
    if (AllEnemies) {
        for (auto& ref : *AllEnemies) {
            auto* enemy = ref.Get();
            if (!enemy || enemy->IsDead) continue;
            // An enemy without a marker is flown to the limb its arrival kills.
            host::Transform* point = enemy->GetAutoTargetPoint();
            if (!point)
                if (auto* part = enemy->BodyPartToUseForAutoTargetKill.Get()) point = &part->transform();
            if (!point) continue;
            AllEnemiesAutoTargetable.emplace_back(enemy);
            AllEnemyAutoTargetPoints.emplace_back(point);
        }
    }
    TraceLancer("spent", [&] {
        return nlohmann::json{{"power", "autoTarget"}, {"targets", AllEnemiesAutoTargetable.size()}};
    });
    // With nobody left to visit the power-up stays shown and input stays refused: the kill that
    // set it off was the level's last.
    if (AllEnemyAutoTargetPoints.empty()) return;
    currentAutoTargetIndex = 0;
    StartNextAutoTargetMove();
}

host::Transform& SpringLancerInput::AutoTargetTip() {
    auto* tip = autoTargetTipTransform.Get();
    return tip ? *tip : transform();
}

void SpringLancerInput::StartNextAutoTargetMove() {
    // A target point gone with its enemy is skipped.
    while (currentAutoTargetIndex < static_cast<int>(AllEnemyAutoTargetPoints.size()) &&
           !AllEnemyAutoTargetPoints[static_cast<std::size_t>(currentAutoTargetIndex)].Get()) {
        ++currentAutoTargetIndex;
    }
    if (currentAutoTargetIndex >= static_cast<int>(AllEnemyAutoTargetPoints.size())) {
        PowerUpAutoTargetActive = false;
        isAutoTargetMoving = false;
        SetActive(PowerUpAutoTargetEffectBase, false);
        CanUseInput = true;
        return;
    }
    const auto index = static_cast<std::size_t>(currentAutoTargetIndex);
    autoMoveStart = AutoTargetTip().position();
    autoMoveEnd = AllEnemyAutoTargetPoints[index]->position();
    autoTargetEnemyInSight = AllEnemiesAutoTargetable[index];
    autoTargetMoveTimer = 0;
    isAutoTargetMoving = true;
}

void SpringLancerInput::AutoMoveToEnemy() {
    if (!isAutoTargetMoving) return;
    // The frame time in the per-frame pass, the physics step in the physics pass.
    const float elapsed = host::Time::deltaTime();
    autoTargetMoveTimer += elapsed;
    const float t =
        autoTargetMoveDuration > 0 ? std::clamp(autoTargetMoveTimer / autoTargetMoveDuration, 0.0f, 1.0f) : 1.0f;
    host::Transform& tip = AutoTargetTip();
    // The tip, not the lancer's centre, runs along the straight line to the enemy.
    const host::Vector3 offset = tip.position() - transform().position();
    transform().SetPosition(autoMoveStart + (autoMoveEnd - autoMoveStart) * t - offset);
    const host::Vector3 to = autoMoveEnd - tip.position();
    if (glm::dot(to, to) > MIN_TURN_DISTANCE_SQUARED) {
        transform().SetRotation(host::math::Nlerp(transform().rotation(), HeadingAlong(to),
                                                  std::clamp(elapsed * autoTargetLookSmoothness, 0.0f, 1.0f)));
    }
    if (t < 1 && glm::length(tip.position() - autoMoveEnd) >= ARRIVAL_DISTANCE) return;

    GameDebugs::Log("Reached enemy Auto Target", false);
    const host::Vector3 at = tip.position();
    auto* enemy = autoTargetEnemyInSight.Get();
    // An enemy that died on the way (a fire ball, the sweep) is reached all the same: no label.
    if (auto* part = enemy ? enemy->BodyPartToUseForAutoTargetKill.Get() : nullptr;
        part && part->DetectEnemyToKill(at, CurrentHolder(), CurrentHitEffect())) {
        AfterKill(at, *part);
    }
    ++currentAutoTargetIndex;
    StartNextAutoTargetMove();
}

void SpringLancerInput::SetupForMultiply(const host::Vector3& OrignalSavedPosition,
                                         const host::Quaternion& OrignalSavedRotation, bool IsFireActive,
                                         bool IsElectricActive, int PlayerMultiplyerTypeIs) {
    LastSavedPosition = OrignalSavedPosition;
    LastSavedRotation = OrignalSavedRotation;
    savedPoseGiven = true;
    if (IsFireActive) PowerUpFireShow();
    if (IsElectricActive) PowerUpElectricShow();
    ChangeAudioSound(PlayerMultiplyerTypeIs);
    SetState(LancerState::Moving);
}

}  // namespace lancer
