#pragma once
// One limb of an enemy: what the lancer's rays hit. A kill through the head counts as a head
// shot for the kill labels.

#include "host/core/Component.h"

namespace lancer {

enum class EnemyBodyPartType { Other, Head, Hip, Spine };

}  // namespace lancer

HOST_ENUM_NAMES(lancer::EnemyBodyPartType, "Other", "Head", "Hip", "Spine");

namespace lancer {

class EnemyBodyPart final : public host::Component {
    HOST_COMPONENT(EnemyBodyPart)
public:
    EnemyBodyPartType enemyBodyPartIs = EnemyBodyPartType::Other;
    float HookingLerp = 20;
    bool HooingLerp = false;

    void Fields(host::FieldVisitor& v) override {
        v("enemyBodyPartIs", enemyBodyPartIs);
        v("HookingLerp", HookingLerp);
    }
};

}  // namespace lancer
