#pragma once
// Hides (or removes) its object some seconds of game time after each time it becomes active.
// Every activation schedules one more check; earlier ones are not cancelled.

#include "host/core/Component.h"

namespace lancer {

class AutoDisablerOrDestroyer final : public host::Component {
    HOST_COMPONENT(AutoDisablerOrDestroyer)
public:
    bool IsToDestroy = false;
    float DelayToCheck = 1;

    void Fields(host::FieldVisitor& v) override {
        v("IsToDestroy", IsToDestroy);
        v("DelayToCheck", DelayToCheck);
    }
    void OnEnable() override;
    void AutoCheckProcess();
};

}  // namespace lancer
