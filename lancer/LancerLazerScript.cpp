#include "lancer/LancerLazerScript.h"

#include "host/core/ComponentRegistry.h"

namespace lancer {

HOST_REGISTER_COMPONENT(LancerLazerScript);

}  // namespace lancer
