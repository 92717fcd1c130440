#pragma once
// One portal of a pair: a lancer (or the aim line) entering this portal leaves at the connected
// portal's spawn node, keeping its offset and turn relative to the portal.

#include "host/core/Transform.h"
#include "level/InLevelItems.h"

namespace lancer {

class PortalScript final : public InLevelItems {
    HOST_COMPONENT(PortalScript)
public:
    host::Ref<host::Transform> PortalLancerSpwanPos;
    host::Ref<PortalScript> ConnectedPortal;

    void Fields(host::FieldVisitor& v) override;
};

}  // namespace lancer
