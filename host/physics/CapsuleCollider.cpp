/*
 * Describes a capsule as a radius plus half the length of its straight middle part, worked out
 * from the fields and the object's scale. Setters call ShapeChanged only on a real change.
 */
#include "host/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "host/core/ComponentRegistry.h"

namespace host {

HOST_REGISTER_COMPONENT(CapsuleCollider);

void CapsuleCollider::SetRadius(float value) {
    if (capsuleRadius == value) return;
    capsuleRadius = value;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    if (capsuleHeight == value) return;
    capsuleHeight = value;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // Clamped before the comparison, so passing 5 when the axis is already 2 changes nothing.
    axis = std::clamp(axis, 0, 2);
    if (capsuleDirection == axis) return;
    capsuleDirection = axis;
    ShapeChanged();
}

void CapsuleCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v("Radius", capsuleRadius);
    v("Height", capsuleHeight);
    v("Direction", capsuleDirection);
}

ShapeDesc CapsuleCollider::LocalShape(const Vector3& lossyScale) const {
    const Vector3 scale = glm::abs(lossyScale);
    // Fields hands the visitor the raw member, bypassing the setter's clamp, so the index is
    // bounded again here.
    const int axis = std::clamp(capsuleDirection, 0, 2);
    // The radius takes the larger of the two scales across the axis, the height the one along it.
    float across = 0;
    for (int i = 0; i < 3; ++i)
        if (i != axis) across = std::max(across, scale[i]);
    ShapeDesc d;
    d.kind = ShapeKind::Capsule;
    d.center = center() * lossyScale;
    d.axis = axis;
    d.radius = std::abs(capsuleRadius) * across;
    const float height = std::abs(capsuleHeight) * scale[axis];
    // At scale 1, height 2 and radius 0.5 give 0.5; height 0.8 would give -0.1 and is held at 0.
    d.halfSegment = std::max(0.0f, height * 0.5f - d.radius);
    return d;
}

}  // namespace host
