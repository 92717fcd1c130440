/*
 * Runs the lancer as a state machine of Idle, Aim and Moving. Update reads the finger and stores
 * its position, LateUpdate smooths that position and turns the lancer by it, and a lifted finger
 * starts the flight. Flight steps come from FixedUpdate at normal speed and from Update in slow
 * motion, each with a forward sweep just before it that may stop the lancer. A stop turns the
 * lancer round and saves its pose, which a respawn restores. While isAutoTargetMoving is set, the
 * automatic flight replaces touch handling and these steps.
 */
#include "lancer/SpringLancerInput.h"

#include <algorithm>
#include <cmath>

#include "feedback/GameDebugs.h"
#include "game/GameAreaHandler.h"
#include "game/GameUiManager.h"
#include "game/StringsScript.h"
#include "host/core/ComponentRegistry.h"
#include "host/core/Object.h"
#include "host/core/Time.h"
#include "host/core/Trace.h"
#include "host/core/Transform.h"
#include "host/input/Input.h"
#include "host/ui/EventSystem.h"
#include "lancer/LancerTrace.h"
#include "level/EnemyBodyPart.h"

namespace lancer {

HOST_REGISTER_COMPONENT(SpringLancerInput);

namespace {

constexpr float DEG_TO_RAD = 0.017453292f;
const host::Vector3 Z_AXIS{0, 0, 1};

}  // namespace

void SpringLancerInput::Fields(host::FieldVisitor& v) {
    v("TouchLerpDampning", TouchLerpDampning);
    v("TouchRotationValue", TouchRotationValue);
    v("LancerAnimator", LancerAnimator);
    v("LancerLazer", LancerLazer);
    v("LancerTrailEffect", LancerTrailEffect);
    v("AimSound", AimSound);
    v("forwardRayMaxDistance", forwardRayMaxDistance);
    v("forwardRayStopCheckDistance", forwardRayStopCheckDistance);
    v("forwardRayItemsCheckDistance", forwardRayItemsCheckDistance);
    v("forwardRayEnemyCheckDistance", forwardRayEnemyCheckDistance);
    v("RaycastStartPoint", RaycastStartPoint);
    v("RotationMultiplier", RotationMultiplier);
    v("LimitRayPoint", LimitRayPoint);
    v("rayDistanceLimit", rayDistanceLimit);
    v("RayCastingDetectionLayers", RayCastingDetectionLayers);
    v("RayCastingLimitLayers", RayCastingLimitLayers);
    v("MovingSpeedNormal", MovingSpeedNormal);
    v("MovingSpeedOnSheildDeflect", MovingSpeedOnSheildDeflect);
    v("MovingSpeedOnMirrorReflect", MovingSpeedOnMirrorReflect);
    v("hasStopped", hasStopped);
    v("reflectCooldown", reflectCooldown);
    v("SheildDeflectAnimation", SheildDeflectAnimation);
    v("portalCooldown", portalCooldown);
    v("EnemiesHolderTipPoint", EnemiesHolderTipPoint);
    v("EnemiesHolderBasePoint", EnemiesHolderBasePoint);
    v("HookOnTip", HookOnTip);
    v("RemoveHitParticleParent", RemoveHitParticleParent);
    v("PowerUpFireEffectBase", PowerUpFireEffectBase);
    v("PowerUpFireBall", PowerUpFireBall);
    v("fireballForce", fireballForce);
    v("PowerUpFireBallSpawnPos", PowerUpFireBallSpawnPos);
    v("PowerUpFireActive", PowerUpFireActive);
    v("PowerUpElectricEffectBase", PowerUpElectricEffectBase);
    v("PowerUpElectricActive", PowerUpElectricActive);
    v("PowerUpElectricEffectOrigin", PowerUpElectricEffectOrigin);
    v("PowerUpElectricRadiusToEffect", PowerUpElectricRadiusToEffect);
    v("PowerUpElectricLayerToEffect", PowerUpElectricLayerToEffect);
    v("PowerUpAutoTargetEffectBase", PowerUpAutoTargetEffectBase);
    v("PowerUpAutoTargetActive", PowerUpAutoTargetActive);
    v("PowerUpAutoTargetMode", PowerUpAutoTargetMode);
    v("AllEnemyAutoTargetPoints", AllEnemyAutoTargetPoints);
    v("AllEnemiesAutoTargetable", AllEnemiesAutoTargetable);
    v("autoTargetTipTransform", autoTargetTipTransform);
    v("autoTargetMoveDuration", autoTargetMoveDuration);
    v("autoTargetLookSmoothness", autoTargetLookSmoothness);
    v("CanCreateWallEffects", CanCreateWallEffects);
    v("WallCrackPool", WallCrackPool);
    v("WallBreakParticle", WallBreakParticle);
    v("decalOffset", decalOffset);
    v("CanShakeCamera", CanShakeCamera);
    v("lancerStateIs", lancerStateIs);
    // Start overwrites this value as well as HookOnTip and NumberOfTotalTouches, so what is read
    // into them here lasts only until then.
    v("CurrentMovingSpeed", CurrentMovingSpeed);
    v("CanUseInput", CanUseInput);
    v("NumberOfTotalTouches", NumberOfTotalTouches);
}

void SpringLancerInput::Start() {
    // A lancer released by a multiplier keeps the taking lancer's start pose for its resets.
    if (!savedPoseGiven) SaveLastSavedPosition();
    NumberOfTotalTouches = 0;
    HookOnTip = true;
    // SetupForMultiply sets Moving without going through LancerStartMovement, so a released lancer
    // gets its normal speed here.
    CurrentMovingSpeed = MovingSpeedNormal;
}

void SpringLancerInput::FixedUpdate() {
    if (isAutoTargetMoving) {
        AutoMoveToEnemy();
        return;
    }
    // This test and the opposite one in Update split the time scale between them, so one pass
    // moves the lancer at any given scale. Changing only one of them would give double steps or
    // none.
    if (lancerStateIs == LancerState::Moving && host::Time::timeScale() >= 1) {
        // The sweep must come first: if it stops the lancer, hasStopped makes the following
        // MovingLancer return, and the lancer stays at the contact point instead of taking one
        // more step.
        RaycastForward();
        MovingLancer(false);
    }
}

void SpringLancerInput::Update() {
    if (isAutoTargetMoving) {
        AutoMoveToEnemy();
        return;
    }
    TouchCall();
    // In the last hit's slow motion physics steps come too seldom for a smooth flight.
    if (lancerStateIs == LancerState::Moving && host::Time::timeScale() < 1) {
        RaycastForward();
        MovingLancer(true);
    }
}

void SpringLancerInput::LateUpdate() {
    // This sweep has no movement step after it. It does not test isAutoTargetMoving, so it also
    // runs during the automatic flight while the state is Moving.
    if (lancerStateIs == LancerState::Moving) {
        RaycastForward();
    } else if (lancerStateIs == LancerState::Aim) {
        // The order matters, because RotateLancer reads the touchPositionDiffrence that this call
        // has just worked out.
        LerpTouchPosition();
        RotateLancer();
    }
}

void SpringLancerInput::TouchCall() {
    if (GameAreaHandler::_gameStateIs != GameState::InProcess || !CanUseInput ||
        lancerStateIs == LancerState::Moving || host::Input::touchCount() < 1) {
        return;
    }
    touch = host::Input::GetTouch(0);
    touchPhase = static_cast<int>(touch.phase);
    // Stored before the control checks below, which is what lets a drag across a button go on
    // steering the aim.
    touchPosition = touch.position;

    // A finger on a button belongs to the button; its drag still reaches an aim in progress.
    if (host::EventSystem::IsPointerOverGameObject()) {
        GameDebugs::Log("Touch refused: the pointer is over a control", false);
        return;
    }
    if (host::EventSystem::IsPointerOverGameObject(touch.fingerId)) {
        GameDebugs::Log("Touch refused: the finger is over a control", false);
        return;
    }
    switch (touch.phase) {
        case host::TouchPhase::Canceled: OnCanceled(); break;
        case host::TouchPhase::Ended: OnEnded(); break;
        case host::TouchPhase::Began: OnBegan(); break;
        // Nothing to do for a drag: its position is already stored, and LateUpdate turns the
        // lancer by it.
        case host::TouchPhase::Moved:
        case host::TouchPhase::Stationary: break;
    }
    GameUiManager::ShowTutorial_Staic(false);
}

void SpringLancerInput::OnBegan() {
    // With all three positions equal the first difference is zero, so the lancer does not jump
    // when the finger lands.
    InitouchPosition = touchLerpPosition = touchPosition;
    initialZRotation = NormalizeAngle(transform().eulerAngles().z);
    initialRotation = transform().rotation();
    SetState(LancerState::Aim);
    currentTotalAngle = 0;
    if (auto* animator = LancerAnimator.Get()) {
        // A Shoot trigger still pending from the last launch would otherwise compete with the aim
        // animation; Launch clears Aim in the same way.
        animator->ResetTrigger(StringsScript::LancerAnimator_Shoot);
        animator->SetTrigger(StringsScript::LancerAnimator_Aim);
    }
    if (auto* sound = AimSound.Get()) sound->Play();
    if (auto* lazer = LancerLazer.Get()) lazer->gameObject().SetActive(true);
    ++NumberOfTotalTouches;
}

void SpringLancerInput::OnEnded() { Launch(); }

// A touch cancelled by the system launches just like a lifted finger, so the aim is not left open.
void SpringLancerInput::OnCanceled() { Launch(); }

void SpringLancerInput::Launch() {
    LancerStartMovement();
    if (auto* animator = LancerAnimator.Get()) {
        animator->SetTrigger(StringsScript::LancerAnimator_Shoot);
        animator->ResetTrigger(StringsScript::LancerAnimator_Aim);
    }
}

// The smoothed position closes a share of the gap each frame, and the rest of the gap drives the
// turn. With a damping of 1 and a frame of 0.02 s, a gap of 100 shrinks by 2 and leaves 98. Once
// the finger rests, the gap fades and the turning dies out. The clamp keeps a long frame from
// overshooting the finger.
void SpringLancerInput::LerpTouchPosition() {
    const float t = std::clamp(host::Time::deltaTime() * TouchLerpDampning, 0.0f, 1.0f);
    touchLerpPosition += (touchPosition - touchLerpPosition) * t;
    touchPositionDiffrence = touchPosition - touchLerpPosition;
}

void SpringLancerInput::RotateLancer() {
    // The mapping keeps the heading the aim started with, however far the lancer has turned.
    const float a = NormalizeAngle(initialZRotation);
    // Sine and cosine weigh the two drag axes by how far the starting heading lies across them,
    // and the signs below make the lancer turn toward the drag. At heading 0 only the horizontal
    // part counts: a difference of 98 to the right gives -10 * 98 * 0.001 = -0.98 degrees with the
    // default settings, a turn to the right. At heading 90, pointing left, an upward drag also
    // turns it right, toward up.
    const float s = std::sin(a * DEG_TO_RAD);
    const float c = std::cos(a * DEG_TO_RAD);
    const float horizontalWeight = std::abs(c);
    const float verticalWeight = std::abs(s);
    const float vertical = (a > 0 && a < 180) ? touchPositionDiffrence.y : -touchPositionDiffrence.y;
    const float horizontal = (a > 90 && a < 270) ? -touchPositionDiffrence.x : touchPositionDiffrence.x;
    // The x part of TouchRotationValue scales both drag axes; the y part is not used here.
    const float angleDelta =
        -RotationMultiplier * (verticalWeight * vertical + horizontalWeight * horizontal) * TouchRotationValue.x;
    // A blocked turn is dropped whole rather than shortened, and the next frame tries again with
    // its own difference.
    if (CanRotate(angleDelta)) {
        currentTotalAngle += angleDelta;
        transform().Rotate(Z_AXIS, angleDelta, host::Space::Self);
    }
}

// Casts one short ray sideways from LimitRayPoint and allows the turn if nothing on the limit
// layers lies within rayDistanceLimit. Without that point turning is unlimited.
bool SpringLancerInput::CanRotate(float angleDelta) const {
    if (angleDelta == 0) return true;
    const host::Transform* origin = LimitRayPoint.Get();
    if (!origin) return true;
    // A turn to the right (negative) swings the right side forward, so that side must be clear.
    const host::Vector3 side = angleDelta < 0 ? origin->right() : -origin->right();
    host::RaycastHit sideHit;
    return !host::Physics::Raycast(origin->position(), side, rayDistanceLimit,
                                   static_cast<host::LayerMask>(RayCastingLimitLayers), sideHit);
}

// Brings an angle into the range from 0 up to but not including 360: -90 becomes 270 and 450
// becomes 90. RotateLancer's quadrant tests depend on this range.
float SpringLancerInput::NormalizeAngle(float angle) {
    angle = std::fmod(angle, 360.0f);
    if (angle < 0) angle += 360.0f;
    // fmod of a tiny negative angle plus 360 rounds up to 360 itself.
    return angle >= 360.0f ? 0.0f : angle;
}

void SpringLancerInput::LancerStartMovement() {
    SetState(LancerState::Moving);
    // The last stop left this set, and MovingLancer does nothing until it is cleared.
    hasStopped = false;
    CurrentMovingSpeed = MovingSpeedNormal;
    if (auto* lazer = LancerLazer.Get()) lazer->gameObject().SetActive(false);
    TraceLancer("launch", [&] {
        return nlohmann::json{{"heading", NormalizeAngle(transform().eulerAngles().z)},
                              {"position", TracePoint(transform().position())}};
    });
}

void SpringLancerInput::MovingLancer(bool IsInSlowTime) {
    if (hasStopped) return;
    // The step length must match the calling pass: frame time from Update, physics step from
    // FixedUpdate. At speed 100 a physics step of 0.02 s moves the lancer 2 units.
    const float dt = IsInSlowTime ? host::Time::deltaTime() : host::Time::fixedDeltaTime();
    transform().SetPosition(transform().position() + transform().up() * CurrentMovingSpeed * dt);
    GameDebugs::Log("MovingLancer", false);
}

void SpringLancerInput::StopLancer(const host::Vector3& collisionNormal, const host::Vector3& contactPoint) {
    (void)collisionNormal;
    // Set ahead of the guard, so even a repeated stop leaves the state at Idle. The guard then
    // keeps a second call from undoing the half turn and flipping the holder back.
    SetState(LancerState::Idle);
    if (hasStopped) return;
    hasStopped = true;
    transform().SetPosition(contactPoint);
    // A heading of 30 becomes 210, so the next launch leads back the way the lancer came.
    transform().Rotate(Z_AXIS, 180, host::Space::Self);
    // After the half turn the base leads: the next enemies hang on the other holder.
    HookOnTip = !HookOnTip;
    // The time elapsed since minus infinity is infinite, so no cooldown from this flight carries
    // over into the next.
    lastPortalTime = lastReflectTime = MinusInfinity;
    // Must follow the move and the half turn, so that a respawn puts the lancer at this contact
    // point already facing away.
    SaveLastSavedPosition();
    GameDebugs::Log("StopLancer", false);
    TraceLancer("stop", [&] {
        return nlohmann::json{{"position", TracePoint(contactPoint)},
                              {"heading", NormalizeAngle(transform().eulerAngles().z)}};
    });
}

void SpringLancerInput::ResetToRespawnPosition() {
    SetState(LancerState::Idle);
    // The pose comes from the last stop or, before the first one, from Start or SetupForMultiply.
    transform().SetPositionAndRotation(LastSavedPosition, LastSavedRotation);
    lastPortalTime = lastReflectTime = MinusInfinity;
    HookOnTip = !HookOnTip;
    GameDebugs::Log("ResetToRespawnPosition", false);
    TraceLancer("respawn", [&] { return nlohmann::json{{"position", TracePoint(LastSavedPosition)}}; });
}

void SpringLancerInput::SaveLastSavedPosition() {
    LastSavedPosition = transform().position();
    LastSavedRotation = transform().rotation();
}

void SpringLancerInput::SetState(LancerState state) {
    // Setting the same state again leaves no trace record, so each "state" record marks a real
    // change.
    if (state == lancerStateIs) return;
    lancerStateIs = state;
    TraceLancer("state", [&] {
        return nlohmann::json{{"value", state == LancerState::Idle  ? "Idle"
                                        : state == LancerState::Aim ? "Aim"
                                                                    : "Moving"}};
    });
}

}  // namespace lancer
