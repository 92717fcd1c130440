/*
 * Passes a hit on one limb to the enemy's handler and carries out what the handler decides for
 * that limb. KillBodyPart frees it for the ragdoll, and Update eases an impaled limb to its new
 * parent's origin. SetupEnemyBodyPart must run first, since hits and ragdoll both use the
 * references it stores.
 */
#include "level/EnemyBodyPart.h"

#include <algorithm>

#include "host/core/ComponentRegistry.h"
#include "host/core/Object.h"
#include "host/core/Time.h"
#include "host/core/Transform.h"
#include "host/physics/Collider.h"
#include "host/physics/Rigidbody.h"
#include "level/EnemyHandler.h"

namespace lancer {

HOST_REGISTER_COMPONENT(EnemyBodyPart);

void EnemyBodyPart::Fields(host::FieldVisitor& v) {
    v("enemyBodyPartIs", enemyBodyPartIs);
    v("myRigidbody", myRigidbody);
    v("myCollider", myCollider);
    v("enemyHandler", enemyHandler);
    v("HookingLerp", HookingLerp);
    v("HooingLerp", HooingLerp);
}

void EnemyBodyPart::Operations(host::OperationVisitor& v) {
    v("StartHookingLerp", [this] { StartHookingLerp(); });
}

void EnemyBodyPart::SetupEnemyBodyPart(EnemyHandler* enemyHandlerX) {
    myRigidbody = GetComponent<host::Rigidbody>();
    myCollider = GetComponent<host::Collider>();
    enemyHandler = enemyHandlerX;
}

bool EnemyBodyPart::DetectEnemyToKill(const host::Vector3& HitPoint, host::Transform* ParentToBe,
                                      EnemyHitEffect enemyHitEffect) {
    auto* handler = enemyHandler.Get();
    return handler && handler->DetectEnemyToKill(HitPoint, ParentToBe, *this, enemyHitEffect);
}

void EnemyBodyPart::KillBodyPart(bool isHitBodyPart, bool CanTurnOfCollider) {
    // The impaled limb skips this step and is left to Update, so physics does not compete for its
    // position.
    if (!isHitBodyPart) {
        if (auto* body = myRigidbody.Get()) {
            body->SetIsKinematic(false);
            body->SetInterpolation(host::RigidbodyInterpolation::Interpolate);
        }
    }
    if (CanTurnOfCollider) {
        if (auto* collider = myCollider.Get()) collider->SetEnabled(false);
    }
}

void EnemyBodyPart::Update() {
    if (!HooingLerp) return;
    // A 0.02 s frame at rate 20 gives k = 0.4, so an offset of 1.0 becomes 0.6, then 0.36. The
    // clamp stops frames over 0.05 s from overshooting.
    const float k = std::clamp(host::Time::deltaTime() * HookingLerp, 0.0f, 1.0f);
    const host::Vector3 local = transform().localPosition() * (1.0f - k);
    if (glm::length(local) <= 0.1f) {
        transform().SetLocalPosition({0, 0, 0});
        HooingLerp = false;
    } else {
        transform().SetLocalPosition(local);
    }
}

}  // namespace lancer
