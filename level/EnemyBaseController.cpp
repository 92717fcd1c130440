#include "level/EnemyBaseController.h"

#include "game/GameAreaHandler.h"
#include "host/core/ComponentRegistry.h"

namespace lancer {

HOST_REGISTER_COMPONENT(EnemyBaseController);

void EnemyBaseController::SetGameAreaHandler(GameAreaHandler* gameAreaHandlerX) { gameAreaHandler = gameAreaHandlerX; }

}  // namespace lancer
