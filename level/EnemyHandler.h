#pragma once
// An enemy's body: its animator, the collider of the living enemy, its limbs, the skins swapped
// at death and the props it carries. At death it turns the limbs into a ragdoll and, when the
// enemy is impaled, hangs the hit limb on the lancer's holder.

#include <memory>
#include <vector>

#include "host/core/Component.h"
#include "host/core/Template.h"
#include "level/EnemyBaseController.h"

namespace host {
class Animation;
class Collider;
class Material;
class Renderer;
}  // namespace host

namespace lancer {

class EnemyProp;

struct EnemyMaterialDetails {
    host::Ref<host::Renderer> MainSkin;
    std::vector<std::shared_ptr<host::Material>> OnNormalDeathEffect;
    std::vector<std::shared_ptr<host::Material>> OnFireEffect;
    std::vector<std::shared_ptr<host::Material>> OnElectricEffect;

    void Fields(host::FieldVisitor& v);
};

struct EnemyPropsHandler {
    host::Ref<host::Transform> BodyPart;  // where the prop is carried
    host::TemplateRef PropToSpawnPrefab;  // none: nothing is carried
    bool CanDropProp = false;
    host::Ref<EnemyProp> SpawnedProp;     // set at set-up

    void Fields(host::FieldVisitor& v);
};

class EnemyHandler final : public host::Component {
    HOST_COMPONENT(EnemyHandler)
public:
    host::Ref<host::Animator> EnemyAnimator;
    host::Ref<host::Collider> MainCollider;
    std::vector<host::Ref<EnemyBodyPart>> BodyParts;
    host::Ref<host::Animation> OnDeathEyesAnim;
    std::vector<EnemyMaterialDetails> enemyMaterialDetails;
    std::vector<EnemyPropsHandler> PropsBodyParts;
    host::Ref<EnemyBaseController> enemyBaseController;
    host::Ref<host::Object> TempSpawnedProp;
    host::Ref<EnemyProp> TempSpawnedPropScript;

    void Fields(host::FieldVisitor& v) override;
    void Operations(host::OperationVisitor& v) override;

    void SetupEnemyHandler(EnemyBaseController* enemyBaseControllerX);
    // Kills the enemy unless it is already dead; true when this call killed it.
    bool DetectEnemyToKill(const host::Vector3& HitPoint, host::Transform* ParentToBe, EnemyBodyPart& HitBodyPartIs,
                           EnemyHitEffect enemyHitEffect);
    void KillEnemy(const host::Vector3& HitPoint, host::Transform* ParentToBe, EnemyBodyPart& HitBodyPartIs,
                   EnemyHitEffect enemyHitEffect);
    void SpawnAllProps();
    void PlayAnimationSound();
};

}  // namespace lancer
