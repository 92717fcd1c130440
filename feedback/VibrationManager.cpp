/*
 * Turns game events into haptic patterns and carries the stored vibration setting to the haptics
 * client. Awake claims the shared instance, then Start reads the preference and applies it through
 * SetHapticValue. The static VibrateOn methods go straight to the client and need no manager.
 */
#include "feedback/VibrationManager.h"

#include "host/clients/Services.h"
#include "host/clients/haptics/HapticsClient.h"
#include "host/core/ComponentRegistry.h"
#include "host/core/Host.h"
#include "host/core/Object.h"
#include "host/prefs/PlayerPrefs.h"

namespace lancer {

using host::clients::HapticPattern;

HOST_REGISTER_COMPONENT(VibrationManager);
// Awake fills only an empty reference, so it is cleared for the next run's first manager.
HOST_RESET_AT_RUN_END([] { VibrationManager::instance = nullptr; });

namespace {
// Every event pulse falls back to a plain vibration and rumbles every controller.
void Play(HapticPattern pattern) {
    host::clients::HapticOptions options;
    options.fallbackToVibration = true;
    options.rumbleControllers = true;
    options.controller = -1;
    host::clients::Services::Haptics().PlayHaptic(pattern, options);
}
}  // namespace

void VibrationManager::Fields(host::FieldVisitor& v) {
    v("IsNonDestroyable", IsNonDestroyable);
    v("CanVibrate", CanVibrate);
}

void VibrationManager::Awake() {
    if (!instance) instance = this;
    if (IsNonDestroyable) gameObject().DontDestroyOnLoad();
}

void VibrationManager::Start() {
    // A result of -1 means nothing is stored yet, so 1 is written and vibration starts on; a
    // stored 0 stays and reads as off.
    if (host::PlayerPrefs::GetInt(CanVibrate_String, -1) == -1) host::PlayerPrefs::SetInt(CanVibrate_String, 1);
    SetHapticValue(host::PlayerPrefs::GetInt(CanVibrate_String, -1) != 0);
}

// Applies the value without storing it; VibrationSettings writes the preference before it calls
// this.
void VibrationManager::SetHapticValue(bool Value) {
    CanVibrate = Value;
    host::clients::Services::Haptics().SetHapticsActive(Value);
}

void VibrationManager::VibrateOnEnemyKilled() { Play(HapticPattern::RigidImpact); }
void VibrationManager::VibrateOnGroundHit() { Play(HapticPattern::LightImpact); }
void VibrationManager::VibrateOnMirror() { Play(HapticPattern::MediumImpact); }
void VibrationManager::VibrateOnShield() { Play(HapticPattern::HeavyImpact); }
void VibrationManager::VibrateOnPortal() { Play(HapticPattern::Success); }
void VibrationManager::VibrateOnBreakables() { Play(HapticPattern::SoftImpact); }
void VibrationManager::VibrateOnPowerUp() { Play(HapticPattern::Success); }

}  // namespace lancer
