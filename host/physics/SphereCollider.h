#pragma once
// A sphere collider; a non-uniform scale uses its largest component for the radius.

#include "host/physics/Collider.h"

namespace host {

class SphereCollider final : public Collider {
    HOST_COMPONENT(SphereCollider)
public:
    float radius() const { return sphereRadius; }
    void SetRadius(float value);

    void Fields(FieldVisitor& v) override;
    ShapeDesc LocalShape(const Vector3& lossyScale) const override;

private:
    float sphereRadius = 0.5f;
};

}  // namespace host
