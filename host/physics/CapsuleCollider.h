#pragma once
// A capsule collider: `Height` is the full length including both caps, along the object axis
// `Direction` (0 x, 1 y, 2 z). A height below twice the radius makes it a sphere.

#include "host/physics/Collider.h"

namespace host {

class CapsuleCollider final : public Collider {
    HOST_COMPONENT(CapsuleCollider)
public:
    float radius() const { return capsuleRadius; }
    void SetRadius(float value);
    float height() const { return capsuleHeight; }
    void SetHeight(float value);
    int direction() const { return capsuleDirection; }
    void SetDirection(int axis);

    void Fields(FieldVisitor& v) override;
    ShapeDesc LocalShape(const Vector3& lossyScale) const override;

private:
    float capsuleRadius = 0.5f;
    float capsuleHeight = 2.0f;
    int capsuleDirection = 1;
};

}  // namespace host
