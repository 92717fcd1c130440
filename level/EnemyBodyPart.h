#pragma once
// One limb of an enemy: what the lancer's rays hit, and the way every kill enters. A kill
// through the head counts as a head shot for the kill labels. After an impaling kill the limb
// is pulled onto the lancer's holder a fraction of the way each frame.

#include "host/core/Component.h"
#include "level/EnemyBaseController.h"

namespace host {
class Collider;
class Rigidbody;
}  // namespace host

namespace lancer {

enum class EnemyBodyPartType { Other, Head, Hip, Spine };

}  // namespace lancer

HOST_ENUM_NAMES(lancer::EnemyBodyPartType, "Other", "Head", "Hip", "Spine");

namespace lancer {

class EnemyHandler;

class EnemyBodyPart final : public host::Component {
    HOST_COMPONENT(EnemyBodyPart)
public:
    EnemyBodyPartType enemyBodyPartIs = EnemyBodyPartType::Other;
    host::Ref<host::Rigidbody> myRigidbody;  // kinematic while the enemy lives
    host::Ref<host::Collider> myCollider;
    host::Ref<EnemyHandler> enemyHandler;
    float HookingLerp = 20;  // share of the remaining way per second
    bool HooingLerp = false;

    void Fields(host::FieldVisitor& v) override;
    void Operations(host::OperationVisitor& v) override;
    void Update() override;

    void SetupEnemyBodyPart(EnemyHandler* enemyHandlerX);
    // `ParentToBe`: the lancer's holder when the enemy is impaled, none for a kill at a
    // distance. True when this call killed the enemy.
    bool DetectEnemyToKill(const host::Vector3& HitPoint, host::Transform* ParentToBe, EnemyHitEffect enemyHitEffect);
    void KillBodyPart(bool isHitBodyPart, bool CanTurnOfCollider);
    void StartHookingLerp() { HooingLerp = true; }
};

}  // namespace lancer
