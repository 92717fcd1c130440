/*
 * Registers GameManager as a component; its methods are inline in the header.
 */
#include "game/GameManager.h"

#include "host/core/ComponentRegistry.h"

namespace lancer {

HOST_REGISTER_COMPONENT(GameManager);

}  // namespace lancer
