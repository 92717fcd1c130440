#include "lancer/SpringLancerInput.h"

#include "host/core/ComponentRegistry.h"

namespace lancer {

HOST_REGISTER_COMPONENT(SpringLancerInput);

}  // namespace lancer
