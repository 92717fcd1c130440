/*
 * Adds the joint to the physics world on enable and takes it out on disable, on destroy or in the
 * destructor.
 */
#include "host/physics/CharacterJoint.h"

#include "host/core/ComponentRegistry.h"
#include "host/physics/PhysicsWorld.h"
#include "host/physics/Rigidbody.h"

namespace host {

HOST_REGISTER_COMPONENT(CharacterJoint);

CharacterJoint::~CharacterJoint() {
    // This class only reads `world`, which PhysicsWorld can set as a friend; null means there is
    // nothing to remove.
    if (world) world->Remove(*this);
}

void CharacterJoint::Fields(FieldVisitor& v) {
    v("ConnectedBody", ConnectedBody);
    v("Anchor", Anchor);
    v("Axis", Axis);
    v("SwingLimit1", SwingLimit1);
    v("SwingLimit2", SwingLimit2);
    v("TwistLimit", TwistLimit);
    v("EnableCollision", EnableCollision);
}

void CharacterJoint::OnEnable() { PhysicsWorld::Ensure(host()).Add(*this); }
void CharacterJoint::OnDisable() {
    if (world) world->Remove(*this);
}
void CharacterJoint::OnDestroy() {
    if (world) world->Remove(*this);
}

}  // namespace host
