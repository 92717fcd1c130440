#pragma once
// Exact queries against the three primitive collider shapes placed in the world: ray entry
// (distance and surface normal), sphere overlap and point containment. Ray casts and overlaps
// answer from these instead of Bullet's general convex cast, which is several times slower and
// only converges to within a tolerance.

#include <cstdint>

#include "host/math/Math.h"

namespace host {

enum class ShapeKind : std::uint8_t { Box, Sphere, Capsule };

// A collider's shape in its object's space, already scaled: the centre offset, and the
// dimensions of the one kind it is.
struct ShapeDesc {
    ShapeKind kind = ShapeKind::Box;
    Vector3 center{0, 0, 0};
    Vector3 halfExtents{0.5f, 0.5f, 0.5f};  // box
    float radius = 0.5f;                    // sphere, capsule
    float halfSegment = 0;                  // capsule: half the length between the cap centres
    int axis = 1;                           // capsule: 0 x, 1 y, 2 z (object space)

    float Volume() const;
};

// The same shape placed in the world.
struct WorldShape {
    ShapeKind kind = ShapeKind::Box;
    Vector3 center{0, 0, 0};
    glm::mat3 basis{1.0f};  // world directions of the shape's local x, y, z
    Vector3 halfExtents{0.5f, 0.5f, 0.5f};
    float radius = 0.5f;
    float halfSegment = 0;
    Vector3 axis{0, 1, 0};  // capsule: unit world direction of its segment

    static WorldShape Place(const ShapeDesc& desc, const Vector3& position, const Quaternion& rotation);
};

struct ShapeRayHit {
    float distance = 0;
    Vector3 normal{0, 0, 0};
};

// Where a ray first enters the shape, within maxDistance (a hit exactly at the limit counts).
// `direction` must be unit length. A ray that starts inside the shape does not hit it: the
// lancer casts from inside its own volume and must see what lies ahead.
bool RayShape(const WorldShape& shape, const Vector3& origin, const Vector3& direction, float maxDistance,
              ShapeRayHit& hit);

// Whether a sphere touches or overlaps the shape (touching counts).
bool SphereOverlapsShape(const WorldShape& shape, const Vector3& center, float radius);

// Whether a point lies strictly inside the shape.
bool ShapeContains(const WorldShape& shape, const Vector3& point);

}  // namespace host
