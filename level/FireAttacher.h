#pragma once
// The fire pick-up: the lancer that flies through it arms its fire power-up.

#include "level/InLevelItems.h"
#include "level/InLevelItemsPowerups.h"

namespace lancer {

class FireAttacher final : public InLevelItems, public InLevelItemsPowerups {
    HOST_COMPONENT(FireAttacher)
public:
    void UsePowerUp() override;
};

}  // namespace lancer
