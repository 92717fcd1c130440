/*
 * Loads the game area scene by name through the current host.
 */
#include "game/GameplayManager.h"

#include "game/StringsScript.h"
#include "host/core/Host.h"

namespace lancer {

void GameplayManager::LoadGameArea() { host::Host::Current().LoadScene(SceneNames::GameArea); }

}  // namespace lancer
