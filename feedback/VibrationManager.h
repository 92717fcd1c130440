#pragma once
// One haptic pattern per game event, and the player's vibration setting applied as the haptics
// platform's global switch (the switch, not this class, decides whether anything is felt).

#include <string>

#include "host/core/Component.h"

namespace lancer {

class VibrationManager final : public host::Component {
    HOST_COMPONENT(VibrationManager)
public:
    static constexpr const char* CanVibrate_String = "_$CanVibrate";

    bool IsNonDestroyable = true;
    bool CanVibrate = false;  // the setting as last applied

    // The first manager created; a later one does not replace it.
    static inline host::Ref<VibrationManager> instance;

    void Fields(host::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;

    void SetHapticValue(bool Value);

    static void VibrateOnEnemyKilled();
    static void VibrateOnGroundHit();
    static void VibrateOnMirror();
    static void VibrateOnShield();
    static void VibrateOnPortal();
    static void VibrateOnBreakables();
    static void VibrateOnPowerUp();
};

}  // namespace lancer
