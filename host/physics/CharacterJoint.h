#pragma once
// A ball-and-socket joint with swing and twist limits, joining this object's Rigidbody to
// `ConnectedBody` (or to a fixed point in the world when none is set) at `Anchor`, a point in
// this object's space. `Axis` (object space) is the twist axis; the swing limits bound how far
// it may tilt, the twist limit how far the body may turn about it. The joined pose is the one
// the bodies have when the joint is made, so a ragdoll keeps its rest pose as the neutral one.

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace host {

class PhysicsWorld;
class Rigidbody;

class CharacterJoint final : public Component {
    HOST_COMPONENT(CharacterJoint)
public:
    ~CharacterJoint() override;

    Ref<Rigidbody> ConnectedBody;
    Vector3 Anchor{0, 0, 0};
    Vector3 Axis{1, 0, 0};
    float SwingLimit1 = 40;  // degrees
    float SwingLimit2 = 40;  // degrees
    float TwistLimit = 20;   // degrees, either way
    bool EnableCollision = false;

    // Whether the joint is in the simulation (both bodies present).
    bool IsJoined() const { return joined; }

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world = nullptr;
    bool joined = false;
    void* constraint = nullptr;  // the Bullet constraint, owned by the world
};

}  // namespace host
