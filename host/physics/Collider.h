#pragma once
// The base of the box, sphere and capsule colliders. A collider is in the physics world while
// it is enabled and its object is active. It is part of the nearest Rigidbody at or above its
// object (a body of several shapes; a trigger stays a trigger there), otherwise it is static
// and follows its transform (moved before the next query or step).
// Its size is scaled by the object's lossy scale. The object's layer decides which queries see it.

#include <cstdint>

#include "host/core/Component.h"
#include "host/physics/ShapeQueries.h"

namespace host {

class PhysicsWorld;
class Rigidbody;
struct PhysicsEntry;

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return trigger; }
    void SetIsTrigger(bool value);
    const Vector3& center() const { return centerOffset; }
    void SetCenter(const Vector3& value);

    // The Rigidbody this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;

    // The shape as the last query or step saw it (world space).
    const WorldShape& worldShape() const {
        if (placePending) PlaceNow();
        return placed;
    }

    // Orders query results: colliders made earlier come first.
    std::uint64_t Serial() const { return serial; }

    void Fields(FieldVisitor& v) override;
    void OnValidate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The shape in object space, scaled by the object's lossy scale.
    virtual ShapeDesc LocalShape(const Vector3& lossyScale) const = 0;

protected:
    Collider();
    // A dimension changed: the world rebuilds the collider's shape.
    void ShapeChanged();

private:
    friend class PhysicsWorld;

    void PlaceNow() const {
        placed = WorldShape::Place(desc, placedPosition + placedRotation * bodyOffset, placedRotation * bodyRotation);
        placePending = false;
    }

    bool trigger = false;
    Vector3 centerOffset{0, 0, 0};

    std::uint64_t serial;
    PhysicsWorld* world = nullptr;  // set while registered
    PhysicsEntry* entry = nullptr;  // the Bullet object this collider is part of
    Rigidbody* attached = nullptr;  // that object's body, if it is one
    int childIndex = 0;             // its place in a body's compound shape
    ShapeDesc desc;                 // as built
    // Made from the pose it was last put at when first read: a body is put somewhere each step
    // and most of those placements are never asked for.
    mutable WorldShape placed;
    mutable bool placePending = false;
    // Below what queries read, which is kept together above.
    Vector3 placedPosition{0, 0, 0};  // where the object of its body, or its own, last stood
    Quaternion placedRotation{1, 0, 0, 0};
    Vector3 builtScale{1, 1, 1};    // the lossy scale `desc` was built for
    Vector3 bodyOffset{0, 0, 0};    // on a body: its object's pose in the body's object space
    Quaternion bodyRotation{1, 0, 0, 0};
    std::uint32_t seen = 0;         // on a body: its transform's version when last measured
    std::uint32_t watchKey = 0;     // on a body: the world's watch of its transform
    std::size_t lineage = 0;        // its transform's chain of parents, folded, when last placed
};

}  // namespace host
