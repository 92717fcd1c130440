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


PhysicsEntry& PhysicsWorld::Impl::NewEntry() {
    auto owned = std::make_unique<PhysicsEntry>();
    PhysicsEntry& e = *owned;
    e.slot = entries.size();
    entries.push_back(std::move(owned));
    return e;
}

void PhysicsWorld::Impl::DeleteEntry(PhysicsEntry& e) {
    if (e.queued) std::erase(changedEntries, &e);
    if (e.restless) std::erase(restlessStatics, &e);
    if (e.body) {
        world.removeRigidBody(e.Rigid());
        e.body->entry = nullptr;
        orderDirty = true;
    } else {
        world.removeCollisionObject(e.object.get());
        if (!e.carrier) Unwatch(e.watchKey, e);
    }
    for (Collider* c : e.colliders) {
        c->entry = nullptr;
        c->attached = nullptr;
    }
    const std::size_t slot = e.slot;
    const std::size_t last = entries.size() - 1;
    if (slot != last) {
        entries[slot] = std::move(entries[last]);
        entries[slot]->slot = slot;
    }
    entries.pop_back();  // frees e
}

// Places the colliders of an entry whose object stands at position and rotation, and the
// triggers a body carries. A collider's world shape is made when a query first reads it; what it
// is made of changes only right before a placement.
void PhysicsWorld::Impl::Place(PhysicsEntry& e, const Vector3& position, const Quaternion& rotation) {
    for (Collider* c : e.colliders) {
        c->placedPosition = position;
        c->placedRotation = rotation;
        c->placePending = true;
    }
    for (PhysicsEntry* t : e.triggers) {
        t->object->setWorldTransform(CarriedPose(*t, position, rotation));
        RefreshBounds(*t);
        Place(*t, position, rotation);
    }
}

btTransform PhysicsWorld::Impl::StaticPose(const PhysicsEntry& e) const {
    const Collider& c = *e.colliders.front();
    const Vector3 p = e.transform->position();
    const Quaternion q = e.transform->rotation();
    return btTransform(ToBt(q), ToBt(p + q * c.desc.center));
}

PhysicsEntry& PhysicsWorld::Impl::MakeStatic(Collider& c) {
    Transform& t = c.transform();
    PhysicsEntry& e = NewEntry();
    e.transform = &t;
    e.seen = t.Version();
    e.watchKey = Watch(t, e);
    e.scale = t.lossyScale();
    c.builtScale = e.scale;
    c.bodyOffset = Vector3{0, 0, 0};
    c.bodyRotation = math::Identity();
    c.lineage = Lineage(t);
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
    object->setWorldTransform(StaticPose(e));
    e.object = std::move(object);
    world.addCollisionObject(e.object.get(), DEFAULT_GROUP, ALL_GROUPS);
    WakeStaticForAStep(e);
    Place(e, t.position(), t.rotation());
    return e;
}

// A static collider whose scale changed: a new shape on the same object.
void PhysicsWorld::Impl::ReshapeStatic(PhysicsEntry& e) {
    Collider& c = *e.colliders.front();
    world.removeCollisionObject(e.object.get());
    e.scale = e.transform->lossyScale();
    c.builtScale = e.scale;
    c.desc = c.LocalShape(e.scale);
    e.shape = MakeShape(c.desc);
    e.object->setCollisionShape(e.shape.get());
    e.object->setWorldTransform(StaticPose(e));
    world.addCollisionObject(e.object.get(), DEFAULT_GROUP, ALL_GROUPS);
    WakeStaticForAStep(e);
    Place(e, e.transform->position(), e.transform->rotation());
}

// A static collider sleeps, as Bullet keeps its own static bodies: the step then leaves its
// bounds alone, and the broadphase moves it to its tree of things that stay put. One just added
// or moved is awake for the next step, so that its pairs with sleeping bodies are looked at.
void PhysicsWorld::Impl::WakeStaticForAStep(PhysicsEntry& e) {
    e.object->setActivationState(ACTIVE_TAG);
    if (e.restless) return;
    e.restless = true;
    restlessStatics.push_back(&e);
}

void PhysicsWorld::Impl::LetStaticsRest() {
    for (PhysicsEntry* e : restlessStatics) {
        e->object->setActivationState(ISLAND_SLEEPING);
        e->restless = false;
    }
    restlessStatics.clear();
}

// Where a collider sits on a body: its scaled shape, and its pose in the body's space.
void PhysicsWorld::Impl::Measure(const PhysicsEntry& body, Collider& c) const {
    const Transform& t = c.transform();
    c.builtScale = t.lossyScale();
    c.desc = c.LocalShape(c.builtScale);
    c.seen = t.Version();
    c.lineage = Lineage(t);
    if (&t == body.transform) {
        c.bodyOffset = Vector3{0, 0, 0};
        c.bodyRotation = math::Identity();
        return;
    }
    const Quaternion inverse = glm::inverse(body.transform->rotation());
    c.bodyOffset = inverse * (t.position() - body.transform->position());
    c.bodyRotation = glm::normalize(inverse * t.rotation());
}

btTransform PhysicsWorld::Impl::CarriedPose(const PhysicsEntry& trigger, const Vector3& p, const Quaternion& q) const {
    const Collider& c = *trigger.colliders.front();
    const Quaternion r = q * c.bodyRotation;
    return btTransform(ToBt(r), ToBt(p + q * c.bodyOffset + r * c.desc.center));
}

// A trigger collider moving with a body: an object of its own that only reports contacts.
PhysicsEntry& PhysicsWorld::Impl::MakeCarried(PhysicsEntry& body, Collider& c) {
    PhysicsEntry& e = NewEntry();
    e.carrier = body.body;
    e.carrierEntry = &body;
    e.transform = &c.transform();
    e.hasTrigger = true;
    e.colliders.push_back(&c);
    Measure(body, c);
    e.shape = MakeShape(c.desc);
    c.entry = &e;
    c.attached = body.body;
    c.childIndex = 0;
    c.watchKey = Watch(c.transform(), body);
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(e.shape.get());
    object->setUserPointer(&e);
    object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    object->forceActivationState(DISABLE_DEACTIVATION);
    e.object = std::move(object);
    body.triggers.push_back(&e);
    Vector3 p;
    Quaternion q;
    BodyPlacement(body, p, q);
    e.object->setWorldTransform(CarriedPose(e, p, q));
    world.addCollisionObject(e.object.get(), DEFAULT_GROUP, ALL_GROUPS);
    Place(e, p, q);
    return e;
}

// The compound of a body's solid colliders, as last measured; the centre of mass is their
// volume-weighted centre. A body of one collider that is not turned against it has that
// collider's shape itself: Bullet bounds and collides a bare shape for less than a compound of
// one, and a ragdoll is many such bodies.
void PhysicsWorld::Impl::BuildCompound(PhysicsEntry& e) {
    e.children.clear();
    for (std::size_t i = 0; i < e.colliders.size(); ++i) {
        Collider* c = e.colliders[i];
        c->childIndex = int(i);
        c->entry = &e;
        c->attached = e.body;
    }
    if (e.colliders.size() == 1 && e.colliders.front()->bodyRotation == math::Identity()) {
        const Collider* c = e.colliders.front();
        e.comLocal = c->bodyOffset + c->desc.center;
        e.shape = MakeShape(c->desc);
        return;
    }
    auto compound = std::make_unique<btCompoundShape>(true, int(e.colliders.size()));
    Vector3 weighted{0, 0, 0};
    float volume = 0;
    for (const Collider* c : e.colliders) {
        const float v = std::max(c->desc.Volume(), 1e-9f);
        weighted += (c->bodyOffset + c->bodyRotation * c->desc.center) * v;
        volume += v;
    }
    e.comLocal = volume > 0 ? weighted / volume : Vector3{0, 0, 0};
    for (const Collider* c : e.colliders) {
        auto child = MakeShape(c->desc);
        const Vector3 at = c->bodyOffset + c->bodyRotation * c->desc.center - e.comLocal;
        compound->addChildShape(btTransform(ToBt(c->bodyRotation), ToBt(at)), child.get());
        e.children.push_back(std::move(child));
    }
    e.shape = std::move(compound);
}

namespace {
// A pose whose centre of mass moved by `shift` in the body's own space.
void ShiftCentre(btTransform& pose, const Vector3& shift) { pose.setOrigin(pose.getOrigin() + pose.getBasis() * ToBt(shift)); }
}  // namespace

// Gives a body the shape of its colliders as last measured. The Bullet body stays, and with it
// its motion and joints; its object keeps its place.
void PhysicsWorld::Impl::Reshape(PhysicsEntry& e) {
    btRigidBody& rb = *e.Rigid();
    const Vector3 oldCentre = e.comLocal;
    world.removeRigidBody(&rb);
    BuildCompound(e);
    rb.setCollisionShape(e.shape.get());
    const Vector3 shift = e.comLocal - oldCentre;
    btTransform pose = rb.getWorldTransform();
    ShiftCentre(pose, shift);
    rb.setWorldTransform(pose);
    btTransform interpolated = rb.getInterpolationWorldTransform();
    ShiftCentre(interpolated, shift);
    rb.setInterpolationWorldTransform(interpolated);
    ShiftCentre(e.previous.transform, shift);
    ShiftCentre(e.current.transform, shift);
    MoveJointFrames(e, shift);
    const btVector3 v = rb.getLinearVelocity(), w = rb.getAngularVelocity();
    ConfigureBody(e);
    if (!e.body->isKinematic()) {
        rb.setLinearVelocity(v);
        rb.setAngularVelocity(w);
    }
    world.addRigidBody(&rb, DEFAULT_GROUP, ALL_GROUPS);
    ApplyGravityFlag(e);  // adding a body resets its gravity to the world's
    for (PhysicsEntry* t : e.triggers) {
        Collider& c = *t->colliders.front();
        world.removeCollisionObject(t->object.get());
        t->shape = MakeShape(c.desc);
        t->object->setCollisionShape(t->shape.get());
        world.addCollisionObject(t->object.get(), DEFAULT_GROUP, ALL_GROUPS);
    }
    Vector3 p;
    Quaternion q;
    BodyPlacement(e, p, q);
    Place(e, p, q);
    RefreshBounds(e);
}

btVector3 PhysicsWorld::Impl::Inertia(const PhysicsEntry& e, btScalar mass) const {
    btVector3 inertia(0, 0, 0);
    if (e.colliders.empty()) inertia = btVector3(1, 1, 1) * (mass * btScalar(0.1));  // a body without colliders
    else if (e.children.size() == 1) e.children[0]->calculateLocalInertia(mass, inertia);  // one turned collider
    else e.shape->calculateLocalInertia(mass, inertia);
    return inertia;
}

// Sets the body's flags, mass and gravity from its Rigidbody; the body must be out of the world.
void PhysicsWorld::Impl::ConfigureBody(PhysicsEntry& e) {
    btRigidBody& rb = *e.Rigid();
    const Rigidbody& body = *e.body;
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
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

void PhysicsWorld::Impl::BodyPlacement(const PhysicsEntry& e, Vector3& p, Quaternion& q) const {
    const btTransform& pose = e.Rigid()->getWorldTransform();
    q = FromBt(pose.getRotation());
    p = FromBt(pose.getOrigin()) - q * e.comLocal;
}

// A body without colliders yet; they join it and it is reshaped.
PhysicsEntry& PhysicsWorld::Impl::MakeBody(Rigidbody& body) {
    Transform& t = body.transform();
    PhysicsEntry& e = NewEntry();
    e.body = &body;
    e.transform = &t;
    e.seen = t.Version();
    e.watchKey = Watch(t, e);
    e.scale = t.lossyScale();
    e.depth = Depth(t);
    BuildCompound(e);
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, e.shape.get());
    auto rb = std::make_unique<btRigidBody>(info);
    rb->setUserPointer(&e);
    // No gyroscopic torque, as in the usual engine: it costs every body each step and only shows
    // on fast-spinning long bodies.
    rb->setFlags(rb->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    const btTransform pose = BodyPose(e, t.position(), t.rotation());
    rb->setWorldTransform(pose);
    rb->setInterpolationWorldTransform(pose);
    e.previous = e.current = PhysicsEntry::StepPose(pose);
    e.object = std::move(rb);
    body.entry = &e;
    ConfigureBody(e);
    world.addRigidBody(e.Rigid(), DEFAULT_GROUP, ALL_GROUPS);
    ApplyGravityFlag(e);
    orderDirty = true;
    return e;
}

// The nearest body at or above the collider's object, as the usual engine joins them.
Rigidbody* PhysicsWorld::Impl::OwnerOf(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        Rigidbody* body = t->gameObject().GetComponent<Rigidbody>();
        if (body && body->entry) return body;
    }
    return nullptr;
}

// Puts a collider on a body (reshaped by the caller when the collider is solid).
void PhysicsWorld::Impl::AttachTo(PhysicsEntry& body, Collider& c) {
    if (c.isTrigger()) {
        MakeCarried(body, c);
        return;
    }
    body.colliders.push_back(&c);
    c.watchKey = Watch(c.transform(), body);
    Measure(body, c);
    c.entry = &body;
    c.attached = body.body;
}

void PhysicsWorld::Impl::Attach(Collider& c) {
    Rigidbody* owner = OwnerOf(c);
    if (!owner) {
        MakeStatic(c);
        return;
    }
    AttachTo(*owner->entry, c);
    if (!c.isTrigger()) Reshape(*owner->entry);
}

// Takes a collider out of the world. Reads nothing of its object, which may be being freed: a
// body it leaves keeps the other colliders as last measured.
void PhysicsWorld::Impl::Detach(Collider& c) {
    PhysicsEntry* e = c.entry;
    if (!e) return;
    if (e->body) {
        std::erase(e->colliders, &c);
        Unwatch(c.watchKey, *e);
        c.entry = nullptr;
        c.attached = nullptr;
        Reshape(*e);
    } else if (e->carrierEntry) {
        PhysicsEntry& body = *e->carrierEntry;
        std::erase(body.triggers, e);
        Unwatch(c.watchKey, body);
        DeleteEntry(*e);
    } else {
        DeleteEntry(*e);
    }
}

void PhysicsWorld::Impl::DeleteBody(PhysicsEntry& e) {
    UnjoinBody(e);
    for (PhysicsEntry* t : e.triggers) {
        Unwatch(t->colliders.front()->watchKey, e);
        DeleteEntry(*t);
    }
    e.triggers.clear();
    for (Collider* c : e.colliders) Unwatch(c->watchKey, e);
    Unwatch(e.watchKey, e);
    DeleteEntry(e);
}

// ---- registration ----

void PhysicsWorld::Add(Collider& c) {
    if (c.world) return;
    c.world = this;
    impl->Attach(c);
}

void PhysicsWorld::Remove(Collider& c) {
    if (c.world != this) return;
    impl->ForgetPairs(c);
    c.world = nullptr;
    impl->Detach(c);
}

void PhysicsWorld::Rebuild(Collider& c) {
    if (c.world != this || !c.entry) return;
    impl->Detach(c);
    impl->Attach(c);
}

void PhysicsWorld::Add(Rigidbody& body) {
    if (body.world) return;
    body.world = this;
    PhysicsEntry& e = impl->MakeBody(body);
    // Colliders at and below its object that no nearer body holds move onto it.
    for (Collider* c : body.gameObject().GetComponentsInChildren<Collider>()) {
        if (c->world != this || impl->OwnerOf(*c) != &body) continue;
        impl->Detach(*c);
        impl->AttachTo(e, *c);
    }
    impl->Reshape(e);
    impl->jointsPending = true;
}

void PhysicsWorld::Remove(Rigidbody& body, bool objectAlive) {
    if (body.world != this) return;
    body.world = nullptr;
    PhysicsEntry* e = body.entry;
    if (!e) return;
    std::vector<Collider*> colliders = e->colliders;
    for (const PhysicsEntry* t : e->triggers) colliders.push_back(t->colliders.front());
    impl->DeleteBody(*e);
    // Its colliders go to the next body above, or stay in the world as static ones.
    if (objectAlive)
        for (Collider* c : colliders) impl->Attach(*c);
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
    e->previous = e->current = PhysicsEntry::StepPose(pose);
    impl->world.addRigidBody(&rb, DEFAULT_GROUP, ALL_GROUPS);
    impl->ApplyGravityFlag(*e);
    impl->Seen(*e);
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
