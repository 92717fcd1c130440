#include "lancer/SpringLancerInput.h"

namespace lancer {

// Placeholders until the power-ups land: nothing is armed, so nothing is spent.
void SpringLancerInput::PowerUpFireShow() {}
void SpringLancerInput::PowerUpElectricShow() {}
void SpringLancerInput::PowerUpAutoTargetShow() {}
void SpringLancerInput::PowerUpFireShoot() {}
void SpringLancerInput::PowerUpElectricShoot() {}
void SpringLancerInput::PowerUpAutoTargetShoot() {}
void SpringLancerInput::PowerUpElectricShoot_EffectRadiusChecking() {}
void SpringLancerInput::StartNextAutoTargetMove() {}
void SpringLancerInput::AutoMoveToEnemy() {}
void SpringLancerInput::SetupForMultiply(const host::Vector3&, const host::Quaternion&, bool, bool, int) {}

}  // namespace lancer
