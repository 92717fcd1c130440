/*
 * Turns the box's size and the object's scale into a shape description, and calls ShapeChanged
 * only when SetSize really changes the value.
 */
#include "host/physics/BoxCollider.h"

#include <cmath>

#include "host/core/ComponentRegistry.h"

namespace host {

HOST_REGISTER_COMPONENT(BoxCollider);

void BoxCollider::SetSize(const Vector3& value) {
    if (boxSize == value) return;
    boxSize = value;
    ShapeChanged();
}

void BoxCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v("Size", boxSize);
}

ShapeDesc BoxCollider::LocalShape(const Vector3& lossyScale) const {
    const Vector3 scale = glm::abs(lossyScale);
    ShapeDesc d;
    d.kind = ShapeKind::Box;
    // The offset keeps the scale's sign, so mirroring moves the centre across; the extents use
    // magnitudes.
    d.center = center() * lossyScale;
    d.halfExtents = glm::abs(boxSize) * scale * 0.5f;
    return d;
}

}  // namespace host
