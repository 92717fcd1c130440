#pragma once
// The auto-target pick-up: the lancer that flies through it arms its auto-target power-up.

#include "level/InLevelItems.h"
#include "level/InLevelItemsPowerups.h"

namespace lancer {

class AutoTargetAttacher final : public InLevelItems, public InLevelItemsPowerups {
    HOST_COMPONENT(AutoTargetAttacher)
public:
    void UsePowerUp() override;
};

}  // namespace lancer
