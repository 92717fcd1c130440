#pragma once
// A box collider: `Size` is the full edge length along the object's x, y and z.

#include "host/physics/Collider.h"

namespace host {

class BoxCollider final : public Collider {
    HOST_COMPONENT(BoxCollider)
public:
    const Vector3& size() const { return boxSize; }
    void SetSize(const Vector3& value);

    void Fields(FieldVisitor& v) override;
    ShapeDesc LocalShape(const Vector3& lossyScale) const override;

private:
    Vector3 boxSize{1, 1, 1};
};

}  // namespace host
