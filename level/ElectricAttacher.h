#pragma once
// The electric pick-up: the lancer that flies through it arms its electric power-up.

#include "level/InLevelItems.h"
#include "level/InLevelItemsPowerups.h"

namespace lancer {

class ElectricAttacher final : public InLevelItems, public InLevelItemsPowerups {
    HOST_COMPONENT(ElectricAttacher)
public:
    void UsePowerUp() override;
};

}  // namespace lancer
