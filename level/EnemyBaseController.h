#pragma once
// An enemy's life: set-up of its body, the patrol between move points, the single death with
// its effect and sound, and the report of the kill to the game area that level construction
// gave it. Each death writes a `game` trace record: op "kill", the enemy's path, the body part
// it died through and the hit effect.

#include <memory>
#include <vector>

#include "host/core/Component.h"
#include "host/core/Event.h"

namespace host {
class Animator;
class AnimatorController;
class AudioSource;
class ParticleSystem;
}  // namespace host

namespace lancer {

class AudioSoundDataScriptable;
class EnemyBodyPart;
class EnemyHandler;
class GameAreaHandler;

// What killed the enemy: chooses its particles, sounds and skin.
enum class EnemyHitEffect { Normal, Fire, Electric };
enum class EnemyMoveType { PingPong, TeleportToStartAtEnd };

}  // namespace lancer

HOST_ENUM_NAMES(lancer::EnemyHitEffect, "Normal", "Fire", "Electric");
HOST_ENUM_NAMES(lancer::EnemyMoveType, "PingPong", "TeleportToStartAtEnd");

namespace lancer {

class EnemyBaseController final : public host::Component {
    HOST_COMPONENT(EnemyBaseController)
public:
    using SoundList = std::vector<std::shared_ptr<AudioSoundDataScriptable>>;

    host::Ref<EnemyHandler> enemyHandler;  // its object is the one that moves
    host::Ref<host::ParticleSystem> NormalHitEffect;
    host::Ref<host::ParticleSystem> FireHitEffect;
    host::Ref<host::ParticleSystem> ElectricHitEffect;
    host::Ref<host::Object> AutoTargetHitPoint;
    host::Ref<EnemyBodyPart> BodyPartToUseForAutoTargetKill;
    host::Event OnDeathEvent;
    std::shared_ptr<host::AnimatorController> AnimationControllerToUse;
    EnemyMoveType MoveTypeIs = EnemyMoveType::PingPong;
    std::vector<host::Ref<host::Object>> MovePoints;
    float MovePointCheckDistance = 0.1f;
    float MoveSpeed = 1.0f;
    host::Ref<host::AudioSource> OnIdleSound;
    host::Ref<host::AudioSource> OnDeathSound;
    host::Ref<host::AudioSource> OnAnimationEventSound;
    SoundList OnDeathSoundsNormal;
    SoundList OnDeathSoundsFire;
    SoundList OnDeathSoundsElectric;
    bool IsDead = false;
    int MovePointIndex = -1;  // the point headed for; -1: standing still
    float CurrentDistanceFromMovePoint = -1;
    host::Ref<GameAreaHandler> gameAreaHandler;  // absent: the death is not counted

    void Fields(host::FieldVisitor& v) override;
    void Operations(host::OperationVisitor& v) override;
    void Start() override;
    void LateUpdate() override;

    // The controller's share of a death; the handler calls it once.
    void KillEnemy(const host::Vector3& HitPoint, EnemyBodyPart& HitBodyPartIs, EnemyHitEffect enemyHitEffect);
    void SetGameAreaHandler(GameAreaHandler* gameAreaHandlerX);
    void ShowAutoTarget();
    host::Transform* GetAutoTargetPoint() const;
    bool KillEnemyOnAutoTarget(const host::Vector3& HitPoint, host::Transform* ParentToBe, EnemyHitEffect enemyHitEffect);
    bool CheckIsDead() const { return IsDead; }
    void CheckForMovement();
    void CalculateCurrentDistance();
    void ChangeAnimatorController(std::shared_ptr<host::AnimatorController> newAnimatorController);
    void PlayAnimationSound();

private:
    host::ParticleSystem* HitEffectOf(EnemyHitEffect kind) const;
    const SoundList& DeathSoundsOf(EnemyHitEffect kind) const;
    host::Vector3 MovePointPosition(int index) const;
};

}  // namespace lancer
