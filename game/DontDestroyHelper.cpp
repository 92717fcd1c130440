/*
 * Makes a single host call in Start, with no check for duplicates of the object.
 */
#include "game/DontDestroyHelper.h"

#include "host/core/ComponentRegistry.h"
#include "host/core/Object.h"

namespace lancer {

HOST_REGISTER_COMPONENT(DontDestroyHelper);

void DontDestroyHelper::Start() { gameObject().DontDestroyOnLoad(); }

}  // namespace lancer
