/*
 * Builds an enemy's body at set-up and takes it apart at death. Set-up hands each limb a way back
 * to this handler and spawns the carried props. A limb's hit returns through DetectEnemyToKill,
 * which lets KillEnemy run only while the controller is alive. KillEnemy then tells the
 * controller, stops the animation, releases the limbs, swaps the skins and drops the props.
 */
#include "level/EnemyHandler.h"

#include "host/core/ComponentRegistry.h"
#include "host/core/Host.h"
#include "host/core/Object.h"
#include "host/core/Transform.h"
#include "host/physics/Collider.h"
#include "host/render/Animation.h"
#include "host/render/Animator.h"
#include "host/render/Material.h"
#include "host/render/Renderer.h"
#include "level/EnemyBodyPart.h"
#include "level/EnemyProp.h"

namespace lancer {

HOST_REGISTER_COMPONENT(EnemyHandler);

void EnemyMaterialDetails::Fields(host::FieldVisitor& v) {
    v("MainSkin", MainSkin);
    v("OnNormalDeathEffect", OnNormalDeathEffect);
    v("OnFireEffect", OnFireEffect);
    v("OnElectricEffect", OnElectricEffect);
}

void EnemyPropsHandler::Fields(host::FieldVisitor& v) {
    v("BodyPart", BodyPart);
    v("PropToSpawnPrefab", PropToSpawnPrefab);
    v("CanDropProp", CanDropProp);
    v("SpawnedProp", SpawnedProp);
}

void EnemyHandler::Fields(host::FieldVisitor& v) {
    v("EnemyAnimator", EnemyAnimator);
    v("MainCollider", MainCollider);
    v("BodyParts", BodyParts);
    v("OnDeathEyesAnim", OnDeathEyesAnim);
    v("enemyMaterialDetails", enemyMaterialDetails);
    v("PropsBodyParts", PropsBodyParts);
    v("enemyBaseController", enemyBaseController);
    v("TempSpawnedProp", TempSpawnedProp);
    v("TempSpawnedPropScript", TempSpawnedPropScript);
}

void EnemyHandler::Operations(host::OperationVisitor& v) {
    v("PlayAnimationSound", [this] { PlayAnimationSound(); });
}

void EnemyHandler::SetupEnemyHandler(EnemyBaseController* enemyBaseControllerX) {
    enemyBaseController = enemyBaseControllerX;
    if (auto* animator = EnemyAnimator.Get(); animator && enemyBaseControllerX) {
        animator->SetRuntimeAnimatorController(enemyBaseControllerX->AnimationControllerToUse);
    }
    for (auto& part : BodyParts) {
        if (auto* p = part.Get()) p->SetupEnemyBodyPart(this);
    }
    SpawnAllProps();
}

void EnemyHandler::SpawnAllProps() {
    // Each call instantiates new copies and overwrites SpawnedProp, so one call per enemy is
    // expected. The two Temp fields end up holding the last copy and the last prop script found.
    for (auto& record : PropsBodyParts) {
        if (!record.PropToSpawnPrefab) continue;
        auto* copy = host::Instantiate(*record.PropToSpawnPrefab, record.BodyPart.Get());
        if (!copy) continue;
        TempSpawnedProp = copy;
        if (auto* prop = copy->GetComponent<EnemyProp>()) {
            record.SpawnedProp = prop;
            TempSpawnedPropScript = prop;
        }
    }
}

bool EnemyHandler::DetectEnemyToKill(const host::Vector3& HitPoint, host::Transform* ParentToBe,
                                     EnemyBodyPart& HitBodyPartIs, EnemyHitEffect enemyHitEffect) {
    auto* controller = enemyBaseController.Get();
    // KillEnemy has no such check of its own; callers that may hit a dead enemy must come through
    // here.
    if (!controller || controller->IsDead) return false;
    KillEnemy(HitPoint, ParentToBe, HitBodyPartIs, enemyHitEffect);
    return true;
}

void EnemyHandler::KillEnemy(const host::Vector3& HitPoint, host::Transform* ParentToBe, EnemyBodyPart& HitBodyPartIs,
                             EnemyHitEffect enemyHitEffect) {
    if (auto* controller = enemyBaseController.Get()) controller->KillEnemy(HitPoint, HitBodyPartIs, enemyHitEffect);
    // An enabled animator would go on posing the limbs against the ragdoll.
    if (auto* animator = EnemyAnimator.Get()) animator->SetEnabled(false);
    if (auto* main = MainCollider.Get()) main->SetEnabled(false);
    const bool impaled = ParentToBe != nullptr;
    for (auto& part : BodyParts) {
        // For a kill at a distance both arguments are false: all limbs go dynamic and keep their
        // colliders. For an impaled enemy all limbs lose their colliders, and only the hit one is
        // not released to physics.
        if (auto* p = part.Get()) p->KillBodyPart(p == &HitBodyPartIs && impaled, impaled);
    }
    if (impaled) {
        // Keeping the world pose leaves the limb where it was hit, with a local offset from the
        // holder. That offset is what the limb's Update shrinks to zero.
        HitBodyPartIs.transform().SetParent(ParentToBe, true);
        HitBodyPartIs.StartHookingLerp();
    }
    for (auto& record : enemyMaterialDetails) {
        auto* skin = record.MainSkin.Get();
        if (!skin) continue;
        switch (enemyHitEffect) {
            case EnemyHitEffect::Fire: skin->SetMaterials(record.OnFireEffect); break;
            case EnemyHitEffect::Electric: skin->SetMaterials(record.OnElectricEffect); break;
            // Any effect other than fire and electric gets the normal death materials.
            default: skin->SetMaterials(record.OnNormalDeathEffect); break;
        }
    }
    for (auto& record : PropsBodyParts) {
        // Props not marked as droppable stay attached to their limb and move with it.
        if (auto* prop = record.SpawnedProp.Get(); prop && record.CanDropProp) prop->DropProp();
    }
    if (auto* eyes = OnDeathEyesAnim.Get()) eyes->Play();
    // This disables the handler alone; the limbs are separate components, so the hit limb's Update
    // can still finish its pull.
    SetEnabled(false);
}

void EnemyHandler::PlayAnimationSound() {
    if (auto* controller = enemyBaseController.Get()) controller->PlayAnimationSound();
}

}  // namespace lancer
