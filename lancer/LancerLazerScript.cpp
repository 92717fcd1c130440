#include "lancer/LancerLazerScript.h"

#include "host/core/ComponentRegistry.h"

namespace lancer {

HOST_REGISTER_COMPONENT(LancerLazerScript);

void LancerLazerScript::Fields(host::FieldVisitor& v) { v("lineRenderer", lineRenderer); }

}  // namespace lancer
