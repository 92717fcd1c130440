// Following moved transforms, stepping, writing simulated poses back and showing them between steps.
#include "host/physics/PhysicsWorldImpl.h"

#include <algorithm>

#include "host/core/Time.h"

namespace host {

// Returns true when the entry was rebuilt (which reorders the slots).
bool PhysicsWorld::Impl::Follow(Slot& s) {
    PhysicsEntry& e = *s.entry;
    const Transform& t = *e.transform;
    const Vector3 scale = t.lossyScale();
    if (scale != e.scale) {
        // Sizes follow the scale: rebuild the shapes.
        if (e.body) {
            Rigidbody& body = *e.body;
            RemakeBody(body, e.colliders);  // invalidates s and e
        } else {
            Collider& c = *e.colliders.front();
            DeleteEntry(e);
            MakeStatic(c);
        }
        return true;
    }
    const Vector3 p = t.position();
    const Quaternion q = t.rotation();
    if (!e.body) {
        const Collider& c = *e.colliders.front();
        e.object->setWorldTransform(btTransform(ToBt(q), ToBt(p + q * c.desc.center)));
    } else {
        btRigidBody& rb = *e.Rigid();
        const btTransform pose = BodyPose(e, p, q);
        rb.setWorldTransform(pose);
        if (!e.body->isKinematic()) {
            // A simulated body placed by hand starts again from there.
            rb.setInterpolationWorldTransform(pose);
            rb.activate(true);
            e.previous = e.current = pose;
        }
        // A kinematic body keeps its last step pose as the interpolation pose, from which
        // the next step derives the velocity that pushes simulated bodies.
    }
    world.updateSingleAabb(e.object.get());
    PlaceColliders(e, p, q);
    s.seen = t.Version();
    return false;
}

void PhysicsWorld::Impl::Sync() {
    // Nothing moved anywhere since the last look: the usual case between two queries.
    if (Transform::AnyChange() == changesSeen && !slotsAdded) return;
    slotsAdded = false;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // A rebuilt entry goes to the end, already current; whatever took its place is
        // looked at again.
        if (slots[i].transform->Version() != slots[i].seen && Follow(slots[i])) --i;
    }
    changesSeen = Transform::AnyChange();
}

void PhysicsWorld::Impl::SortDynamic() {
    if (!orderDirty) return;
    dynamicOrder.clear();
    for (auto& e : entries)
        if (e->Dynamic()) {
            e->depth = Depth(*e->transform);
            dynamicOrder.push_back(e.get());
        }
    // Parents before children, so writing a parent does not move a child already written.
    std::sort(dynamicOrder.begin(), dynamicOrder.end(), [](const PhysicsEntry* a, const PhysicsEntry* b) {
        return a->depth != b->depth ? a->depth < b->depth : a->slot < b->slot;
    });
    orderDirty = false;
}

void PhysicsWorld::Impl::WritePose(PhysicsEntry& e, const btTransform& pose) {
    const Quaternion q = FromBt(pose.getRotation());
    const Vector3 p = FromBt(pose.getOrigin()) - q * e.comLocal;
    e.transform->SetPositionAndRotation(p, q);
}

void PhysicsWorld::Impl::WriteBack() {
    SortDynamic();
    for (PhysicsEntry* e : dynamicOrder) {
        const btTransform& pose = e->Rigid()->getWorldTransform();
        e->previous = e->current;
        e->current = pose;
        WritePose(*e, pose);
        const Quaternion q = FromBt(pose.getRotation());
        PlaceColliders(*e, FromBt(pose.getOrigin()) - q * e->comLocal, q);
        world.updateSingleAabb(e->object.get());
    }
    for (PhysicsEntry* e : dynamicOrder) slots[e->slot].seen = e->transform->Version();
}


void PhysicsWorld::SyncTransforms() { impl->Sync(); }

void PhysicsWorld::OnFixedStep(float dt) {
    if (!(dt > 0)) return;
    BuildJoints();
    impl->Sync();
    impl->SortDynamic();
    for (PhysicsEntry* e : impl->dynamicOrder) {
        // Drag as a per-step factor 1 / (1 + dt * drag), in Bullet's (1 - d)^dt form.
        const Rigidbody& b = *e->body;
        auto damping = [dt](float drag) { return drag <= 0 ? 0.0f : 1.0f - std::pow(1.0f + dt * drag, -1.0f / dt); };
        e->Rigid()->setDamping(damping(b.drag()), damping(b.angularDrag()));
    }
    impl->world.stepSimulation(dt, 0, dt);
    impl->WriteBack();
    impl->FindTriggerContacts();
    impl->DispatchTriggers();
}

void PhysicsWorld::OnRender() {
    impl->SortDynamic();
    bool any = false;
    for (PhysicsEntry* e : impl->dynamicOrder)
        if (e->body->interpolation() != RigidbodyInterpolation::None) { any = true; break; }
    if (!any) return;
    const float step = Time::fixedDeltaTime();
    const float since = std::max(0.0f, Time::time() - Time::fixedTime());
    const float alpha = step > 0 ? std::clamp(since / step, 0.0f, 1.0f) : 1.0f;
    for (PhysicsEntry* e : impl->dynamicOrder) {
        btTransform pose = e->current;
        switch (e->body->interpolation()) {
        case RigidbodyInterpolation::None: break;
        case RigidbodyInterpolation::Interpolate:
            pose.setOrigin(e->previous.getOrigin().lerp(e->current.getOrigin(), alpha));
            pose.setRotation(e->previous.getRotation().slerp(e->current.getRotation(), alpha));
            break;
        case RigidbodyInterpolation::Extrapolate:
            pose.setOrigin(e->current.getOrigin() + e->Rigid()->getLinearVelocity() * since);
            break;
        }
        impl->WritePose(*e, pose);
    }
    // Shown poses are not moves: the simulation goes on from its own.
    for (PhysicsEntry* e : impl->dynamicOrder) impl->slots[e->slot].seen = e->transform->Version();
}

}  // namespace host
