/*
 * Adds the portal's two links to the fields of a level item.
 */
#include "level/PortalScript.h"

#include "host/core/ComponentRegistry.h"

namespace lancer {

HOST_REGISTER_COMPONENT(PortalScript);

void PortalScript::Fields(host::FieldVisitor& v) {
    // Without this call the hit particles and sound would not be listed.
    InLevelItems::Fields(v);
    v("PortalLancerSpwanPos", PortalLancerSpwanPos);
    v("ConnectedPortal", ConnectedPortal);
}

}  // namespace lancer
