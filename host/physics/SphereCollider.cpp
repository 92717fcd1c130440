/*
 * Keeps a sphere's unscaled radius, calls ShapeChanged when the setter alters it, and builds the
 * scaled shape from it.
 */
#include "host/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "host/core/ComponentRegistry.h"

namespace host {

HOST_REGISTER_COMPONENT(SphereCollider);

void SphereCollider::SetRadius(float value) {
    if (sphereRadius == value) return;
    sphereRadius = value;
    ShapeChanged();
}

void SphereCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v("Radius", sphereRadius);
}

ShapeDesc SphereCollider::LocalShape(const Vector3& lossyScale) const {
    const Vector3 scale = glm::abs(lossyScale);
    ShapeDesc d;
    d.kind = ShapeKind::Sphere;
    // The scale keeps its sign here, so a mirrored axis flips the centre's offset.
    d.center = center() * lossyScale;
    // Magnitudes keep the radius from going negative: 0.5 at scale (-3, 1, 2) gives 1.5.
    d.radius = std::abs(sphereRadius) * std::max({scale.x, scale.y, scale.z});
    return d;
}

}  // namespace host
