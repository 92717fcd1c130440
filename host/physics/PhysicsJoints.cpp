// Joints: made once both bodies are present, removed with either.
#include "host/physics/PhysicsWorldImpl.h"

#include <algorithm>

#include "host/core/Object.h"
#include "host/physics/CharacterJoint.h"
#include "host/physics/CharacterJointConstraint.h"

namespace host {

btRigidBody* PhysicsWorld::Impl::BodyOf(const Rigidbody* body) {
    return body && body->entry ? body->entry->Rigid() : nullptr;
}

void PhysicsWorld::Impl::Unjoin(CharacterJoint& j) {
    if (!j.joined) return;
    auto* c = static_cast<btTypedConstraint*>(j.constraint);
    world.removeConstraint(c);
    delete c;
    j.constraint = nullptr;
    j.joined = false;
    jointsPending = true;
}

void PhysicsWorld::Impl::UnjoinBody(PhysicsEntry& e) {
    if (!e.body) return;
    btRigidBody* rb = e.Rigid();
    for (CharacterJoint* j : joints) {
        if (!j->joined) continue;
        auto* c = static_cast<btTypedConstraint*>(j->constraint);
        if (&c->getRigidBodyA() == rb || &c->getRigidBodyB() == rb) Unjoin(*j);
    }
}

// A body's centre of mass moved by `shift` (its own space): its joints keep their pivots.
void PhysicsWorld::Impl::MoveJointFrames(PhysicsEntry& e, const Vector3& shift) {
    if (shift == Vector3{0, 0, 0}) return;
    const btRigidBody* rb = e.Rigid();
    for (CharacterJoint* j : joints) {
        if (!j->joined) continue;
        auto* c = static_cast<CharacterJointConstraint*>(j->constraint);
        btTransform a = c->getAFrame(), b = c->getBFrame();
        if (&c->getRigidBodyA() == rb) a.setOrigin(a.getOrigin() - ToBt(shift));
        if (&c->getRigidBodyB() == rb) b.setOrigin(b.getOrigin() - ToBt(shift));
        c->setFrames(a, b);
    }
}

// Readies the joints for a step, once the kinematic bodies' moves are known.
// A joint between bodies that the solver cannot move (kinematic, static or the world) does
// nothing but costs a solver row set each step: a standing ragdoll has one per limb.
// Bullet wakes what a moving kinematic body touches, not what it holds by a joint: limbs that
// fell asleep hanging from a holder standing still stayed in the air when it moved off.
void PhysicsWorld::Impl::PrepareJointsForStep() {
    auto moving = [](const btRigidBody& rb) {
        const PhysicsEntry* e = EntryOf(&rb);
        return rb.isKinematicObject() && e && e->moving;
    };
    for (CharacterJoint* j : joints) {
        if (!j->joined) continue;
        auto* c = static_cast<btTypedConstraint*>(j->constraint);
        btRigidBody& a = c->getRigidBodyA();
        btRigidBody& b = c->getRigidBodyB();
        const bool moves = !a.isStaticOrKinematicObject() || !b.isStaticOrKinematicObject();
        if (c->isEnabled() != moves) c->setEnabled(moves);
        if (moving(a) && !b.isStaticOrKinematicObject()) b.activate();
        if (moving(b) && !a.isStaticOrKinematicObject()) a.activate();
    }
}

bool PhysicsWorld::Impl::Join(CharacterJoint& j) {
    Rigidbody* own = j.gameObject().GetComponent<Rigidbody>();
    btRigidBody* a = BodyOf(own);
    if (!a) return false;
    Rigidbody* other = j.ConnectedBody.Get();
    btRigidBody* b = nullptr;
    if (other) {
        b = BodyOf(other);
        if (!b || b == a) return false;
    }
    const PhysicsEntry& ea = *own->entry;
    const Vector3 anchor = j.Anchor * ea.scale - ea.comLocal;
    btVector3 x = ToBt(glm::length(j.Axis) > 1e-6f ? glm::normalize(j.Axis) : Vector3{1, 0, 0});
    btVector3 y, z;
    btPlaneSpace1(x, y, z);
    btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    const btTransform frameA(basis, ToBt(anchor));
    CharacterJointConstraint* c;
    if (b) {
        const btTransform frameB = b->getWorldTransform().inverse() * (a->getWorldTransform() * frameA);
        c = new CharacterJointConstraint(*a, *b, frameA, frameB);
    } else {
        c = new CharacterJointConstraint(*a, frameA);
    }
    c->setLimit(btRadians(std::max(j.SwingLimit1, 0.0f)), btRadians(std::max(j.SwingLimit2, 0.0f)),
                btRadians(std::max(j.TwistLimit, 0.0f)));
    world.addConstraint(c, !j.EnableCollision);
    j.constraint = c;
    j.joined = true;
    return true;
}


void PhysicsWorld::BuildJoints() {
    if (!impl->jointsPending) return;
    bool pending = false;
    for (CharacterJoint* j : impl->joints)
        if (!j->joined && !impl->Join(*j)) pending = true;
    impl->jointsPending = pending;
}

void PhysicsWorld::Add(CharacterJoint& joint) {
    if (joint.world) return;
    joint.world = this;
    impl->joints.push_back(&joint);
    impl->jointsPending = true;
}

void PhysicsWorld::Remove(CharacterJoint& joint) {
    if (joint.world != this) return;
    impl->Unjoin(joint);
    std::erase(impl->joints, &joint);
    joint.world = nullptr;
}

}  // namespace host
