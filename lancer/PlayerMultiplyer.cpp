/*
 * Passes the taking lancer's saved pose and power-up flags to the held lancers, then switches the
 * base object on and places it at the contact point with the given rotation.
 */
#include "lancer/PlayerMultiplyer.h"

#include "host/core/ComponentRegistry.h"
#include "host/core/Object.h"
#include "host/core/Transform.h"
#include "lancer/SpringLancerInput.h"

namespace lancer {

HOST_REGISTER_COMPONENT(PlayerMultiplyer);

void PlayerMultiplyer::Fields(host::FieldVisitor& v) {
    InLevelItems::Fields(v);
    v("LancerToSpawnBase", LancerToSpawnBase);
    v("AllLancerBeingSpawned", AllLancerBeingSpawned);
    v("PlayerMultiplyerTypeIs", PlayerMultiplyerTypeIs);
    v("lookRotation", lookRotation);
    v("euler", euler);
}

void PlayerMultiplyer::UsePowerUp() { gameObject().SetActive(false); }

void PlayerMultiplyer::SpawnPlayers(const host::Vector3& contactPoint, const host::Quaternion& LancerRotation,
                                    const host::Vector3& OrignalSavedPosition,
                                    const host::Quaternion& OrignalSavedRotation, bool IsFireActive,
                                    bool IsElectricActive) {
    // This comes before the base is switched on, so a Start that follows the switch finds the pose
    // already given and does not save its own. Empty references are passed over.
    for (auto& lancer : AllLancerBeingSpawned)
        if (auto* extra = lancer.Get())
            extra->SetupForMultiply(OrignalSavedPosition, OrignalSavedRotation, IsFireActive, IsElectricActive,
                                    static_cast<int>(PlayerMultiplyerTypeIs));
    auto* base = LancerToSpawnBase.Get();
    if (!base) return;
    base->SetActive(true);
    // Once detached, the base stays on even if it hung below this object when UsePowerUp switches
    // that off.
    base->transform().SetParent(nullptr, true);
    base->transform().SetPositionAndRotation(contactPoint, LancerRotation);
}

}  // namespace lancer
