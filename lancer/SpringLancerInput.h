#pragma once
// The player's lancer: the first finger turns it, lifting the finger launches it.

#include <vector>

#include "host/core/Component.h"
#include "level/EnemyBaseController.h"

namespace lancer {

class SpringLancerInput final : public host::Component {
    HOST_COMPONENT(SpringLancerInput)
public:
    enum class LancerState { Idle, Aim, Moving };

    LancerState lancerStateIs = LancerState::Idle;
    // The level's enemies: the list its level data holds, shared rather than copied.
    std::vector<host::Ref<EnemyBaseController>>* AllEnemies = nullptr;
    int NumberOfTotalTouches = 0;  // aims started in this level

    void Fields(host::FieldVisitor& v) override { v("NumberOfTotalTouches", NumberOfTotalTouches); }
};

}  // namespace lancer

HOST_ENUM_NAMES(lancer::SpringLancerInput::LancerState, "Idle", "Aim", "Moving");
