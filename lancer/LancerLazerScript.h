#pragma once
// The aim line shown while the lancer aims. Its object is switched on when an aim starts and off
// at launch; the path it draws (bounces, portals) is built on this component later.

#include "host/core/Component.h"
#include "host/render/LineRenderer.h"

namespace lancer {

class LancerLazerScript final : public host::Component {
    HOST_COMPONENT(LancerLazerScript)
public:
    host::Ref<host::LineRenderer> lineRenderer;

    void Fields(host::FieldVisitor& v) override;
};

}  // namespace lancer
