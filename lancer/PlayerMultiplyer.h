#pragma once
// The multiplier pick-up (a level item that lives with the lancer it releases): releases the
// extra lancers it holds where the taking lancer is, each keeping that lancer's start placement
// and its fire and electric power-ups.

#include <vector>

#include "level/InLevelItems.h"
#include "level/InLevelItemsPowerups.h"

namespace lancer {

enum class PlayerMultiplyerType { PlayerMultiplyer3x, PlayerMultiplyer5x, PlayerMultiplyer10x };

}  // namespace lancer

HOST_ENUM_NAMES(lancer::PlayerMultiplyerType, "PlayerMultiplyer3x", "PlayerMultiplyer5x", "PlayerMultiplyer10x");

namespace lancer {

class SpringLancerInput;

class PlayerMultiplyer final : public InLevelItems, public InLevelItemsPowerups {
    HOST_COMPONENT(PlayerMultiplyer)
public:
    host::Ref<host::Object> LancerToSpawnBase;
    std::vector<host::Ref<SpringLancerInput>> AllLancerBeingSpawned;
    PlayerMultiplyerType PlayerMultiplyerTypeIs = PlayerMultiplyerType::PlayerMultiplyer3x;
    host::Quaternion lookRotation{1, 0, 0, 0};
    host::Vector3 euler{0, 0, 0};

    void Fields(host::FieldVisitor& v) override;
    void UsePowerUp() override;
    void SpawnPlayers(const host::Vector3& contactPoint, const host::Quaternion& LancerRotation,
                      const host::Vector3& OrignalSavedPosition, const host::Quaternion& OrignalSavedRotation,
                      bool IsFireActive, bool IsElectricActive);
    PlayerMultiplyerType GetPlayerMultiplyerType() const { return PlayerMultiplyerTypeIs; }
};

}  // namespace lancer
