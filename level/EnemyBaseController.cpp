/*
 * Runs an enemy from set-up to death. Start ties the controller to its handler and picks the first
 * move point, then LateUpdate moves the handler's object along the points for as long as IsDead is
 * false. KillEnemy sets that flag, which ends the patrol, and plays out the death. An auto-target
 * kill does not call KillEnemy itself but goes through the chosen body part, by the same
 * DetectEnemyToKill call that a direct hit uses.
 */
#include "level/EnemyBaseController.h"

#include "feedback/AudioData.h"
#include "game/GameAreaHandler.h"
#include "host/audio/AudioSource.h"
#include "host/core/ComponentRegistry.h"
#include "host/core/Object.h"
#include "host/core/Random.h"
#include "host/core/Time.h"
#include "host/core/Trace.h"
#include "host/core/Transform.h"
#include "host/render/Animator.h"
#include "host/render/ParticleSystem.h"
#include "level/EnemyBodyPart.h"
#include "level/EnemyHandler.h"

namespace lancer {

HOST_REGISTER_COMPONENT(EnemyBaseController);

// The entries from IsDead on are running state, not settings: Start overwrites IsDead and
// MovePointIndex, so values given to them earlier do not last.
void EnemyBaseController::Fields(host::FieldVisitor& v) {
    v("enemyHandler", enemyHandler);
    v("NormalHitEffect", NormalHitEffect);
    v("FireHitEffect", FireHitEffect);
    v("ElectricHitEffect", ElectricHitEffect);
    v("AutoTargetHitPoint", AutoTargetHitPoint);
    v("BodyPartToUseForAutoTargetKill", BodyPartToUseForAutoTargetKill);
    v("OnDeathEvent", OnDeathEvent);
    v("AnimationControllerToUse", AnimationControllerToUse);
    v("MoveTypeIs", MoveTypeIs);
    v("MovePoints", MovePoints);
    v("MovePointCheckDistance", MovePointCheckDistance);
    v("MoveSpeed", MoveSpeed);
    v("OnIdleSound", OnIdleSound);
    v("OnDeathSound", OnDeathSound);
    v("OnAnimationEventSound", OnAnimationEventSound);
    v("OnDeathSoundsNormal", OnDeathSoundsNormal);
    v("OnDeathSoundsFire", OnDeathSoundsFire);
    v("OnDeathSoundsElectric", OnDeathSoundsElectric);
    v("IsDead", IsDead);
    v("MovePointIndex", MovePointIndex);
    v("CurrentDistanceFromMovePoint", CurrentDistanceFromMovePoint);
    v("gameAreaHandler", gameAreaHandler);
}

void EnemyBaseController::Operations(host::OperationVisitor& v) {
    v("CheckForMovement", [this] { CheckForMovement(); });
    v("PlayAnimationSound", [this] { PlayAnimationSound(); });
    v("ShowAutoTarget", [this] { ShowAutoTarget(); });
}

void EnemyBaseController::Start() {
    IsDead = false;
    if (auto* handler = enemyHandler.Get()) handler->SetupEnemyHandler(this);
    CheckForMovement();
}

// A patrol needs two points; with fewer, -1 keeps the enemy still. The teleporting kind heads for
// point 1 first because point 0 is where it is put back. Calling this during a patrol restarts the
// route.
void EnemyBaseController::CheckForMovement() {
    if (MovePoints.size() < 2) MovePointIndex = -1;
    else MovePointIndex = MoveTypeIs == EnemyMoveType::TeleportToStartAtEnd ? 1 : 0;
}

// The index is used unchecked, so it must lie within MovePoints. An empty reference counts as the
// world origin.
host::Vector3 EnemyBaseController::MovePointPosition(int index) const {
    const auto* point = MovePoints[static_cast<std::size_t>(index)].Get();
    return point ? point->transform().position() : host::Vector3{0, 0, 0};
}

void EnemyBaseController::LateUpdate() {
    auto* handler = enemyHandler.Get();
    if (MovePointIndex == -1 || IsDead || !handler || MovePointIndex >= static_cast<int>(MovePoints.size())) return;
    auto& body = handler->transform();
    const host::Vector3 p = body.position();
    const host::Vector3 q = MovePointPosition(MovePointIndex);
    const host::Vector3 towards = q - p;
    const float remaining = glm::length(towards);
    const float step = MoveSpeed * host::Time::deltaTime();
    // Lands exactly on the point when it is within one step, so the enemy cannot overshoot. At
    // speed 1 and a 0.02 s frame the step is 0.02: from 1 away it moves to 0.98, from 0.01 away
    // straight to the point. The zero test matters for a negative step, where the division would
    // otherwise be by zero.
    body.SetPosition(remaining <= step || remaining == 0 ? q : p + towards / remaining * step);
    CalculateCurrentDistance();
    // Measured after the move: with the default 0.1, an enemy 0.11 away that steps 0.02 ends at
    // 0.09 and has arrived.
    if (CurrentDistanceFromMovePoint > MovePointCheckDistance) return;
    if (MoveTypeIs == EnemyMoveType::TeleportToStartAtEnd) {
        // MovePointIndex stays at 1, so the enemy repeats the run from point 0 to point 1, and
        // points after those are not visited.
        body.SetPosition(MovePointPosition(0));
    } else {
        // Goes round in list order: two points give back and forth, three give 0, 1, 2, 0.
        MovePointIndex = (MovePointIndex + 1) % static_cast<int>(MovePoints.size());
    }
}

// Without a handler or a valid target the previous distance is kept.
void EnemyBaseController::CalculateCurrentDistance() {
    auto* handler = enemyHandler.Get();
    if (!handler || MovePointIndex < 0 || MovePointIndex >= static_cast<int>(MovePoints.size())) return;
    CurrentDistanceFromMovePoint = glm::length(MovePointPosition(MovePointIndex) - handler->transform().position());
}

host::ParticleSystem* EnemyBaseController::HitEffectOf(EnemyHitEffect kind) const {
    switch (kind) {
        case EnemyHitEffect::Fire: return FireHitEffect.Get();
        case EnemyHitEffect::Electric: return ElectricHitEffect.Get();
        default: return NormalHitEffect.Get();
    }
}

const EnemyBaseController::SoundList& EnemyBaseController::DeathSoundsOf(EnemyHitEffect kind) const {
    switch (kind) {
        case EnemyHitEffect::Fire: return OnDeathSoundsFire;
        case EnemyHitEffect::Electric: return OnDeathSoundsElectric;
        default: return OnDeathSoundsNormal;
    }
}

// Does not test IsDead itself, so a second call would score and raise OnDeathEvent again; the
// caller must make it once per death. The flag goes up first, and from then on the lancer's
// forward cast passes through this enemy's limbs.
void EnemyBaseController::KillEnemy(const host::Vector3& HitPoint, EnemyBodyPart& HitBodyPartIs,
                                    EnemyHitEffect enemyHitEffect) {
    IsDead = true;
    if (auto* trace = host::Trace::Recording()) {
        trace->Emit("game", {{"op", "kill"}, {"enemy", gameObject().Path()},
                             {"bodyPart", HitBodyPartIs.gameObject().name},
                             {"effect", host::EnumNames<EnemyHitEffect>::Get()->at(static_cast<std::size_t>(enemyHitEffect))}});
    }
    if (auto* idle = OnIdleSound.Get()) {
        idle->Stop();
        idle->SetEnabled(false);
    }
    if (auto* effect = HitEffectOf(enemyHitEffect)) {
        effect->transform().SetPosition(HitPoint);
        effect->Play();
    }
    // An empty list stays silent; the kill itself must still be counted.
    const auto& sounds = DeathSoundsOf(enemyHitEffect);
    if (!sounds.empty()) {
        // Relies on Range leaving out its upper bound: three sounds have indices 0 to 2. The
        // chosen entry may still be null, hence the test below.
        const auto& entry = sounds[static_cast<std::size_t>(host::Random::Range(0, static_cast<int>(sounds.size())))];
        if (auto* source = OnDeathSound.Get(); source && entry) {
            source->clip = entry->clip;
            source->volume = entry->vloume;
            source->SetPitch(entry->pitch);
            source->Play();
        }
    }
    // The score comes first and OnDeathEvent last, so listeners run once the rest of this death is
    // done.
    if (auto* area = gameAreaHandler.Get()) area->AddCurrentScore(HitBodyPartIs);
    if (auto* marker = AutoTargetHitPoint.Get(); marker && marker->activeSelf()) marker->SetActive(false);
    OnDeathEvent.Invoke();
}

void EnemyBaseController::SetGameAreaHandler(GameAreaHandler* gameAreaHandlerX) { gameAreaHandler = gameAreaHandlerX; }

void EnemyBaseController::ShowAutoTarget() {
    if (auto* marker = AutoTargetHitPoint.Get()) marker->SetActive(true);
}

// Null when no marker is assigned; a hidden marker still gives its transform.
host::Transform* EnemyBaseController::GetAutoTargetPoint() const {
    auto* marker = AutoTargetHitPoint.Get();
    return marker ? &marker->transform() : nullptr;
}

// False when no body part is assigned or when that part reports no kill.
bool EnemyBaseController::KillEnemyOnAutoTarget(const host::Vector3& HitPoint, host::Transform* ParentToBe,
                                                EnemyHitEffect enemyHitEffect) {
    auto* part = BodyPartToUseForAutoTargetKill.Get();
    return part && part->DetectEnemyToKill(HitPoint, ParentToBe, enemyHitEffect);
}

// Without a handler or its animator the new controller is dropped and nothing changes.
void EnemyBaseController::ChangeAnimatorController(std::shared_ptr<host::AnimatorController> newAnimatorController) {
    auto* handler = enemyHandler.Get();
    if (auto* animator = handler ? handler->EnemyAnimator.Get() : nullptr) {
        animator->SetRuntimeAnimatorController(std::move(newAnimatorController));
    }
}

void EnemyBaseController::PlayAnimationSound() {
    if (auto* source = OnAnimationEventSound.Get()) source->Play();
}

}  // namespace lancer
