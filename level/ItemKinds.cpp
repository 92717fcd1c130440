// The item kinds whose kind alone is their meaning, and the pick-ups that only hide when taken.
#include "host/core/ComponentRegistry.h"
#include "host/core/Object.h"
#include "level/AutoTargetAttacher.h"
#include "level/ElectricAttacher.h"
#include "level/ExitSafeArea.h"
#include "level/FireAttacher.h"
#include "level/MirrorScript.h"
#include "level/SheildScript.h"

namespace lancer {

HOST_REGISTER_COMPONENT(MirrorScript);
HOST_REGISTER_COMPONENT(SheildScript);
HOST_REGISTER_COMPONENT(ExitSafeArea);
HOST_REGISTER_COMPONENT(FireAttacher);
HOST_REGISTER_COMPONENT(ElectricAttacher);
HOST_REGISTER_COMPONENT(AutoTargetAttacher);

void FireAttacher::UsePowerUp() { gameObject().SetActive(false); }
void ElectricAttacher::UsePowerUp() { gameObject().SetActive(false); }
void AutoTargetAttacher::UsePowerUp() { gameObject().SetActive(false); }

}  // namespace lancer
