// Static colliders and bodies: their Bullet objects and shapes, registration and body state.
#include "host/physics/PhysicsWorldImpl.h"

#include <algorithm>

#include "host/core/Object.h"
#include "host/physics/CharacterJoint.h"

namespace host {

namespace {

std::unique_ptr<btCollisionShape> MakeShape(const ShapeDesc& d) {
    constexpr float MIN_SIZE = 1e-4f;
    switch (d.kind) {
    case ShapeKind::Box: {
        const btVector3 half(std::max(d.halfExtents.x, MIN_SIZE), std::max(d.halfExtents.y, MIN_SIZE),
                             std::max(d.halfExtents.z, MIN_SIZE));
        auto box = std::make_unique<btBoxShape>(half);
        // Bullet keeps the margin inside the box; it must not exceed the box itself.
        box->setMargin(std::min(btScalar(0.04), half[half.minAxis()] * btScalar(0.5)));
        return box;
    }
    case ShapeKind::Sphere: return std::make_unique<btSphereShape>(std::max(d.radius, MIN_SIZE));
    case ShapeKind::Capsule: {
        const float r = std::max(d.radius, MIN_SIZE);
        const float h = 2 * d.halfSegment;
        if (d.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
        if (d.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
        return std::make_unique<btCapsuleShape>(r, h);
    }
    }
    return nullptr;
}

}  // namespace


PhysicsEntry& PhysicsWorld::Impl::NewEntry(Transform& transform) {
    auto owned = std::make_unique<PhysicsEntry>();
    PhysicsEntry& e = *owned;
    e.transform = &transform;
    e.slot = slots.size();
    slots.push_back({&transform, transform.Version(), &e});
    slotsAdded = true;
    entries.push_back(std::move(owned));
    return e;
}

void PhysicsWorld::Impl::DeleteEntry(PhysicsEntry& e) {
    if (e.body) {
        world.removeRigidBody(e.Rigid());
        e.body->entry = nullptr;
        orderDirty = true;
    } else {
        world.removeCollisionObject(e.object.get());
    }
    for (Collider* c : e.colliders) {
        c->entry = nullptr;
        c->attached = nullptr;
    }
    const std::size_t slot = e.slot;
    const std::size_t last = slots.size() - 1;
    if (slot != last) {
        slots[slot] = slots[last];
        entries[slot] = std::move(entries[last]);
        entries[slot]->slot = slot;
    }
    slots.pop_back();
    entries.pop_back();  // frees e
}

void PhysicsWorld::Impl::PlaceColliders(PhysicsEntry& e, const Vector3& position, const Quaternion& rotation) {
    for (Collider* c : e.colliders) c->placed = WorldShape::Place(c->desc, position, rotation);
}

PhysicsEntry& PhysicsWorld::Impl::MakeStatic(Collider& c) {
    Transform& t = c.transform();
    PhysicsEntry& e = NewEntry(t);
    e.scale = t.lossyScale();
    c.desc = c.LocalShape(e.scale);
    e.shape = MakeShape(c.desc);
    e.colliders.push_back(&c);
    e.hasTrigger = c.isTrigger();
    c.entry = &e;
    c.attached = nullptr;
    c.childIndex = 0;
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(e.shape.get());
    object->setUserPointer(&e);
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                              (c.isTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    const Vector3 p = t.position();
    const Quaternion q = t.rotation();
    object->setWorldTransform(btTransform(ToBt(q), ToBt(p + q * c.desc.center)));
    e.object = std::move(object);
    world.addCollisionObject(e.object.get(), DEFAULT_GROUP, ALL_GROUPS);
    PlaceColliders(e, p, q);
    return e;
}

// The compound shape of a body from its colliders; the centre of mass is the volume-weighted
// centre of the colliders.
void PhysicsWorld::Impl::BuildBodyShape(PhysicsEntry& e) {
    e.children.clear();
    auto compound = std::make_unique<btCompoundShape>(true, int(e.colliders.size()));
    Vector3 weighted{0, 0, 0};
    float volume = 0;
    e.hasTrigger = false;
    for (Collider* c : e.colliders) {
        c->desc = c->LocalShape(e.scale);
        const float v = std::max(c->desc.Volume(), 1e-9f);
        weighted += c->desc.center * v;
        volume += v;
        e.hasTrigger = e.hasTrigger || c->isTrigger();
    }
    e.comLocal = volume > 0 ? weighted / volume : Vector3{0, 0, 0};
    for (std::size_t i = 0; i < e.colliders.size(); ++i) {
        Collider* c = e.colliders[i];
        auto child = MakeShape(c->desc);
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(c->desc.center - e.comLocal)),
                                child.get());
        c->childIndex = int(i);
        c->entry = &e;
        c->attached = e.body;
        e.children.push_back(std::move(child));
    }
    e.shape = std::move(compound);
}

bool PhysicsWorld::Impl::AllTriggers(const PhysicsEntry& e) const {
    if (e.colliders.empty()) return false;
    for (const Collider* c : e.colliders)
        if (!c->isTrigger()) return false;
    return true;
}

btVector3 PhysicsWorld::Impl::Inertia(const PhysicsEntry& e, btScalar mass) const {
    btVector3 inertia(0, 0, 0);
    if (e.children.size() == 1) e.children[0]->calculateLocalInertia(mass, inertia);
    else if (!e.children.empty()) e.shape->calculateLocalInertia(mass, inertia);
    else inertia = btVector3(1, 1, 1) * (mass * btScalar(0.1));  // a body without colliders
    return inertia;
}

// Sets the body's flags, mass and gravity from its Rigidbody; the body must be out of the world.
void PhysicsWorld::Impl::ConfigureBody(PhysicsEntry& e) {
    btRigidBody& rb = *e.Rigid();
    const Rigidbody& body = *e.body;
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (AllTriggers(e)) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (body.isKinematic()) {
        rb.setMassProps(0, btVector3(0, 0, 0));
        rb.updateInertiaTensor();  // or the solver still turns it as if it had inertia
        // Mass zero marks a body static; a kinematic one must stay movable.
        flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
        rb.setCollisionFlags(flags);
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        const btScalar mass = std::max(body.mass(), 1e-6f);
        rb.setCollisionFlags(flags);
        rb.setMassProps(mass, Inertia(e, mass));
        rb.updateInertiaTensor();
        rb.forceActivationState(ACTIVE_TAG);
        rb.setDeactivationTime(0);
    }
    ApplyGravityFlag(e);
}

void PhysicsWorld::Impl::ApplyGravityFlag(PhysicsEntry& e) {
    btRigidBody& rb = *e.Rigid();
    if (e.body->useGravity()) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(world.getGravity());
    } else {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
}

btTransform PhysicsWorld::Impl::BodyPose(const PhysicsEntry& e, const Vector3& p, const Quaternion& q) const {
    return btTransform(ToBt(q), ToBt(p + q * e.comLocal));
}

PhysicsEntry& PhysicsWorld::Impl::MakeBody(Rigidbody& body, std::vector<Collider*> colliders) {
    Transform& t = body.transform();
    PhysicsEntry& e = NewEntry(t);
    e.body = &body;
    e.scale = t.lossyScale();
    e.colliders = std::move(colliders);
    e.depth = Depth(t);
    BuildBodyShape(e);
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, e.shape.get());
    auto rb = std::make_unique<btRigidBody>(info);
    rb->setUserPointer(&e);
    const btTransform pose = BodyPose(e, t.position(), t.rotation());
    rb->setWorldTransform(pose);
    rb->setInterpolationWorldTransform(pose);
    e.previous = e.current = pose;
    e.object = std::move(rb);
    body.entry = &e;
    ConfigureBody(e);
    world.addRigidBody(e.Rigid(), DEFAULT_GROUP, ALL_GROUPS);
    ApplyGravityFlag(e);  // adding a body resets its gravity to the world's
    PlaceColliders(e, t.position(), t.rotation());
    orderDirty = true;
    return e;
}

// Colliders on the body's object that are in the world.
std::vector<Collider*> PhysicsWorld::Impl::RegisteredColliders(const Object& object) {
    std::vector<Collider*> out;
    for (Collider* c : object.GetComponents<Collider>())
        if (c->world) out.push_back(c);
    return out;
}

// Remakes a body with a new set of colliders, keeping its motion.
void PhysicsWorld::Impl::RemakeBody(Rigidbody& body, std::vector<Collider*> colliders) {
    btVector3 v(0, 0, 0), w(0, 0, 0);
    if (PhysicsEntry* old = body.entry) {
        v = old->Rigid()->getLinearVelocity();
        w = old->Rigid()->getAngularVelocity();
        UnjoinBody(*old);
        DeleteEntry(*old);
    }
    PhysicsEntry& e = MakeBody(body, std::move(colliders));
    if (!body.isKinematic()) {
        e.Rigid()->setLinearVelocity(v);
        e.Rigid()->setAngularVelocity(w);
    }
}


// ---- registration ----

void PhysicsWorld::Add(Collider& c) {
    if (c.world) return;
    c.world = this;
    Rigidbody* body = c.gameObject().GetComponent<Rigidbody>();
    if (body && body->world == this && body->entry) {
        std::vector<Collider*> colliders = body->entry->colliders;
        colliders.push_back(&c);
        impl->RemakeBody(*body, std::move(colliders));
    } else {
        impl->MakeStatic(c);
    }
}

void PhysicsWorld::Remove(Collider& c, bool objectAlive) {
    if (c.world != this) return;
    impl->ForgetPairs(c);
    PhysicsEntry* e = c.entry;
    c.world = nullptr;
    if (!e) return;
    if (!e->body) {
        impl->DeleteEntry(*e);
    } else if (objectAlive) {
        std::vector<Collider*> rest;
        for (Collider* other : e->colliders)
            if (other != &c) rest.push_back(other);
        impl->RemakeBody(*e->body, std::move(rest));
    } else {
        // Torn down with its object: the body goes too, its other colliders with it.
        impl->UnjoinBody(*e);
        impl->DeleteEntry(*e);
    }
    c.entry = nullptr;
}

void PhysicsWorld::Rebuild(Collider& c) {
    if (c.world != this || !c.entry) return;
    PhysicsEntry* e = c.entry;
    if (e->body) {
        impl->RemakeBody(*e->body, e->colliders);
    } else {
        impl->DeleteEntry(*e);
        impl->MakeStatic(c);
    }
}

void PhysicsWorld::Add(Rigidbody& body) {
    if (body.world) return;
    body.world = this;
    std::vector<Collider*> colliders = Impl::RegisteredColliders(body.gameObject());
    for (Collider* c : colliders)
        if (c->entry) impl->DeleteEntry(*c->entry);
    impl->MakeBody(body, std::move(colliders));
    impl->jointsPending = true;
}

void PhysicsWorld::Remove(Rigidbody& body, bool objectAlive) {
    if (body.world != this) return;
    body.world = nullptr;
    PhysicsEntry* e = body.entry;
    if (!e) return;
    std::vector<Collider*> colliders = e->colliders;
    impl->UnjoinBody(*e);
    impl->DeleteEntry(*e);
    // Its colliders stay in the world as static ones.
    if (objectAlive)
        for (Collider* c : colliders) impl->MakeStatic(*c);
}

// ---- body state ----

void PhysicsWorld::ApplyBodyMode(Rigidbody& body) {
    PhysicsEntry* e = body.entry;
    if (!e) return;
    impl->Sync();  // the body goes on from its transform's current pose
    btRigidBody& rb = *e->Rigid();
    impl->world.removeRigidBody(&rb);
    impl->ConfigureBody(*e);
    const Transform& t = *e->transform;
    const btTransform pose = impl->BodyPose(*e, t.position(), t.rotation());
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.clearForces();
    e->previous = e->current = pose;
    impl->world.addRigidBody(&rb, DEFAULT_GROUP, ALL_GROUPS);
    impl->ApplyGravityFlag(*e);
    impl->slots[e->slot].seen = t.Version();
    impl->orderDirty = true;
}

void PhysicsWorld::Revalidate(Rigidbody& body) {
    if (!body.entry) return;
    if (body.entry->Rigid()->isKinematicObject() != body.isKinematic()) ApplyBodyMode(body);
    ApplyMass(body);
    ApplyGravity(body);
}

void PhysicsWorld::ApplyMass(Rigidbody& body) {
    PhysicsEntry* e = body.entry;
    if (!e || body.isKinematic()) return;
    btRigidBody& rb = *e->Rigid();
    const btScalar mass = std::max(body.mass(), 1e-6f);
    rb.setMassProps(mass, impl->Inertia(*e, mass));
    rb.updateInertiaTensor();
    impl->ApplyGravityFlag(*e);
}

void PhysicsWorld::ApplyGravity(Rigidbody& body) {
    if (body.entry) {
        impl->ApplyGravityFlag(*body.entry);
        body.entry->Rigid()->activate(true);
    }
}

Vector3 PhysicsWorld::Velocity(const Rigidbody& body) const {
    return body.entry ? FromBt(body.entry->Rigid()->getLinearVelocity()) : Vector3{0, 0, 0};
}

void PhysicsWorld::SetVelocity(Rigidbody& body, const Vector3& v) {
    if (!body.entry || body.isKinematic()) return;
    body.entry->Rigid()->setLinearVelocity(ToBt(v));
    body.entry->Rigid()->activate(true);
}

Vector3 PhysicsWorld::AngularVelocity(const Rigidbody& body) const {
    return body.entry ? FromBt(body.entry->Rigid()->getAngularVelocity()) : Vector3{0, 0, 0};
}

void PhysicsWorld::SetAngularVelocity(Rigidbody& body, const Vector3& v) {
    if (!body.entry || body.isKinematic()) return;
    body.entry->Rigid()->setAngularVelocity(ToBt(v));
    body.entry->Rigid()->activate(true);
}

Vector3 PhysicsWorld::CenterOfMass(const Rigidbody& body) const {
    if (!body.entry) return body.transform().position();
    impl->Sync();
    return FromBt(body.entry->Rigid()->getWorldTransform().getOrigin());
}

bool PhysicsWorld::Sleeping(const Rigidbody& body) const {
    return body.entry && body.entry->Rigid()->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::Wake(Rigidbody& body) {
    if (body.entry && !body.isKinematic()) body.entry->Rigid()->activate(true);
}

void PhysicsWorld::AddForce(Rigidbody& body, const Vector3& force, ForceMode mode) {
    if (!body.entry || body.isKinematic() || !Finite(force)) return;
    btRigidBody& rb = *body.entry->Rigid();
    const btVector3 f = ToBt(force);
    const btScalar mass = std::max(body.mass(), 1e-6f);
    switch (mode) {
    case ForceMode::Force: rb.applyCentralForce(f); break;
    case ForceMode::Acceleration: rb.applyCentralForce(f * mass); break;
    case ForceMode::Impulse: rb.applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: rb.setLinearVelocity(rb.getLinearVelocity() + f); break;
    }
    rb.activate(true);
}

}  // namespace host
