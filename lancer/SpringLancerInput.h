#pragma once
// The player's lancer: the first finger turns it, lifting the finger launches it, and it flies
// along its own up axis until a wall stops it or it leaves the playing area.

#include <limits>
#include <vector>

#include "host/audio/AudioSource.h"
#include "host/core/Component.h"
#include "host/input/Touch.h"
#include "host/physics/Collider.h"
#include "host/physics/Physics.h"
#include "host/physics/Rigidbody.h"
#include "host/render/Animation.h"
#include "host/render/Animator.h"
#include "host/render/ParticleSystem.h"
#include "host/render/TrailRenderer.h"
#include "lancer/LancerLazerScript.h"
#include "level/EnemyBaseController.h"

namespace lancer {
class InLevelItems;
class ExitSafeArea;
class MirrorScript;
class SheildScript;
class PortalScript;
class Breakables;
class InLevelItemsPowerups;
class PlayerMultiplyer;
class FireAttacher;
class ElectricAttacher;
class AutoTargetAttacher;
class EnemyBodyPart;
}  // namespace lancer

namespace lancer {

class SpringLancerInput final : public host::Component {
    HOST_COMPONENT(SpringLancerInput)
public:
    enum class LancerState { Idle, Aim, Moving };

    static constexpr float MinusInfinity = -std::numeric_limits<float>::infinity();

    float TouchLerpDampning = 1;
    host::Vector2 TouchRotationValue{0.001f, 0.001f};
    host::Ref<host::Animator> LancerAnimator;
    host::Ref<LancerLazerScript> LancerLazer;
    host::Ref<host::TrailRenderer> LancerTrailEffect;
    host::Ref<host::AudioSource> AimSound;
    float forwardRayMaxDistance = 1000;
    float forwardRayStopCheckDistance = 5;
    float forwardRayItemsCheckDistance = 5;
    float forwardRayEnemyCheckDistance = 2;
    host::Ref<host::Transform> RaycastStartPoint;
    float RotationMultiplier = 10;
    host::Ref<host::Transform> LimitRayPoint;
    float rayDistanceLimit = 0.5f;
    // Layer masks, one bit per layer.
    int RayCastingDetectionLayers = 0;
    int RayCastingLimitLayers = 0;
    float MovingSpeedNormal = 100;
    float MovingSpeedOnSheildDeflect = 200;
    float MovingSpeedOnMirrorReflect = 70;
    bool hasStopped = false;
    float reflectCooldown = 0.05f;
    float lastReflectTime = MinusInfinity;
    host::Ref<host::Animation> SheildDeflectAnimation;
    float portalCooldown = 0.2f;
    float lastPortalTime = MinusInfinity;
    host::Ref<host::Transform> EnemiesHolderTipPoint;
    host::Ref<host::Transform> EnemiesHolderBasePoint;
    bool HookOnTip = true;
    host::RaycastHit hit;
    // What the last sweep found on the hit object, one reusable field per kind.
    InLevelItems* inLevelItems = nullptr;
    ExitSafeArea* exitSafeArea = nullptr;
    MirrorScript* mirrorScript = nullptr;
    SheildScript* sheildScript = nullptr;
    PortalScript* portalScript = nullptr;
    Breakables* breakables = nullptr;
    InLevelItemsPowerups* inLevelItemsPowerups = nullptr;
    PlayerMultiplyer* playerMultiplyer = nullptr;
    FireAttacher* fireAttacher = nullptr;
    ElectricAttacher* electricAttacher = nullptr;
    AutoTargetAttacher* autoTargetAttacher = nullptr;
    EnemyBodyPart* enemyBodyPart = nullptr;
    bool RemoveHitParticleParent = false;
    host::Ref<host::Object> PowerUpFireEffectBase;
    host::TemplateRef PowerUpFireBall;
    float fireballForce = 50;
    host::Ref<host::Transform> PowerUpFireBallSpawnPos;
    bool PowerUpFireActive = false;
    host::Ref<host::Object> TempFireBall;
    host::Ref<host::Rigidbody> TempFireBallRigidbody;
    host::Ref<host::Object> PowerUpElectricEffectBase;
    bool PowerUpElectricActive = false;
    host::Ref<host::Transform> PowerUpElectricEffectOrigin;
    float PowerUpElectricRadiusToEffect = 10;
    int PowerUpElectricLayerToEffect = 0;
    std::vector<host::Collider*> PowerUpElectricShootEffectRadiusCheckObjs;
    host::Ref<host::Object> PowerUpAutoTargetEffectBase;
    bool PowerUpAutoTargetActive = false;
    bool PowerUpAutoTargetMode = false;
    std::vector<host::Ref<host::Transform>> AllEnemyAutoTargetPoints;
    std::vector<host::Ref<EnemyBaseController>> AllEnemiesAutoTargetable;
    bool isAutoTargetMoving = false;
    int currentAutoTargetIndex = 0;
    host::Vector3 autoMoveStart{0, 0, 0};
    host::Vector3 autoMoveEnd{0, 0, 0};
    host::Ref<EnemyBaseController> autoTargetEnemyInSight;
    host::Ref<host::Transform> autoTargetTipTransform;
    float autoTargetMoveTimer = 0;
    float autoTargetMoveDuration = 0.4f;
    float autoTargetLookSmoothness = 8;
    bool CanCreateWallEffects = true;
    std::vector<host::Ref<host::Object>> WallCrackPool;
    int WallCrackPoolIndex = 0;
    host::Ref<host::ParticleSystem> WallBreakParticle;
    float decalOffset = -0.5f;
    host::Vector3 WallPointPos{0, 0, 0};
    host::Quaternion WallPointRot{1, 0, 0, 0};
    bool CanShakeCamera = true;
    int touchPhase = 0;
    host::Touch touch;
    host::Vector2 InitouchPosition{0, 0};
    host::Vector2 touchPosition{0, 0};
    host::Vector2 touchLerpPosition{0, 0};
    host::Vector2 touchPositionDiffrence{0, 0};
    LancerState lancerStateIs = LancerState::Idle;
    float currentTotalAngle = 0;
    host::Quaternion initialRotation{1, 0, 0, 0};
    float initialZRotation = 0;
    host::Vector3 LastSavedPosition{0, 0, 0};
    host::Quaternion LastSavedRotation{1, 0, 0, 0};
    float CurrentMovingSpeed = 100;
    // The level's enemies: the list its level data holds, shared rather than copied.
    std::vector<host::Ref<EnemyBaseController>>* AllEnemies = nullptr;
    bool CanUseInput = true;
    int NumberOfTotalTouches = 0;  // aims started in this level

    void Fields(host::FieldVisitor& v) override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;

    void SetupBase(std::vector<host::Ref<EnemyBaseController>>* LevelEnemies) { AllEnemies = LevelEnemies; }

    void TouchCall();
    void OnBegan();
    void OnMoved() {}
    void OnStationary() {}
    void OnEnded();
    void OnCanceled();
    void LerpTouchPosition();
    void RotateLancer();
    bool CanRotate(float angleDelta) const;
    static float NormalizeAngle(float angle);
    void LancerStartMovement();
    void MovingLancer(bool IsInSlowTime);
    void StopLancer(const host::Vector3& collisionNormal, const host::Vector3& contactPoint);
    void ResetToRespawnPosition();
    void SaveLastSavedPosition();

    // What the flying lancer meets ahead of it, before every movement step, and its reactions
    // (SpringLancerInput_Sweep.cpp).
    void RaycastForward();
    void ReflectLancer(const host::Vector3& collisionNormal, const host::Vector3& contactPoint);
    void SheildDeflect(const host::Vector3& collisionNormal, const host::Vector3& contactPoint);
    void PortalSwitch();
    void CreateWallEffect(const host::Vector3& collisionNormal, const host::Vector3& contactPoint);
    void ShakeCamera();
    void ChangeAudioSound(int PlayerMultiplyerTypeIs);

    // Power-ups armed by pick-ups and spent on the next kill (SpringLancerInput_PowerUps.cpp).
    void PowerUpFireShow();
    void PowerUpElectricShow();
    void PowerUpAutoTargetShow();
    void PowerUpFireShoot();
    void PowerUpElectricShoot();
    void PowerUpAutoTargetShoot();
    void PowerUpElectricShoot_EffectRadiusChecking();
    void StartNextAutoTargetMove();
    // One step of the automatic flight between enemies; it runs instead of input and movement
    // while isAutoTargetMoving.
    void AutoMoveToEnemy();
    void SetupForMultiply(const host::Vector3& OrignalSavedPosition, const host::Quaternion& OrignalSavedRotation,
                          bool IsFireActive, bool IsElectricActive, int PlayerMultiplyerTypeIs);

    // A rotation about z only whose up axis points along `direction` as seen in the xy plane.
    static host::Quaternion HeadingAlong(const host::Vector3& direction);
    // Whether the forward ray looks past this collider: a living enemy's hull (the limb inside
    // decides) or a dead enemy's limb.
    static bool LookedThrough(const host::Collider& collider);

private:
    void SetState(LancerState state);
    void Launch();
    // The forward ray, looking past what the lancer flies through (a living enemy's hull, a dead
    // enemy's limbs) in one cast, only as far as anything it meets could act; the result is in
    // `hit`, its distance from `from`.
    bool CastForward(const host::Vector3& from, const host::Vector3& direction);
    void ReactToItem(host::Object& item);
    void Deflect(const host::Vector3& collisionNormal, const host::Vector3& contactPoint, float speed);
    // How far ahead an enemy limb is impaled: the set distance, or the coming movement step when
    // that is longer, so a fast lancer cannot step past a limb between two sweeps.
    float EnemyReach() const;
    host::Transform* CurrentHolder() const;
    EnemyHitEffect CurrentHitEffect() const;
    // What follows every kill by the lancer itself: the armed power-ups go off, fire first, and
    // the kill label shows where the enemy was hit.
    void AfterKill(const host::Vector3& hitPoint, const EnemyBodyPart& part);
    host::Transform& AutoTargetTip();

    // Set by SetupForMultiply: the saved pose came with the lancer, so Start keeps it.
    bool savedPoseGiven = false;
};

}  // namespace lancer

HOST_ENUM_NAMES(lancer::SpringLancerInput::LancerState, "Idle", "Aim", "Moving");
