// Following moved transforms, stepping, writing simulated poses back and showing them between steps.
#include "host/physics/PhysicsWorldImpl.h"

#include <algorithm>

#include "host/core/Time.h"

namespace host {

// ---- following transforms ----

void PhysicsWorld::Impl::Watcher::TransformChanged(std::uint32_t key) {
    Watched& w = impl->watches[key];
    if (w.queued) return;
    if (impl->writing && w.onlyFollower == impl->writing) return;
    Queue(w, key);
}

void PhysicsWorld::Impl::Watcher::Queue(Watched& w, std::uint32_t key) {
    w.queued = true;
    impl->changedWatches.push_back(key);
}

void PhysicsWorld::Impl::Watcher::TransformGone(std::uint32_t key) { impl->watches[key].transform = nullptr; }

std::uint32_t PhysicsWorld::Impl::Watch(Transform& t, PhysicsEntry& e) {
    std::uint32_t key;
    if (t.Watcher() == &watcher) {
        key = t.WatchKey();
    } else {
        if (freeWatches.empty()) {
            key = std::uint32_t(watches.size());
            watches.emplace_back();
        } else {
            key = freeWatches.back();
            freeWatches.pop_back();
        }
        watches[key].transform = &t;
        t.SetWatcher(&watcher, key);
    }
    watches[key].entries.push_back(&e);
    watches[key].FindOnlyFollower();
    // Each transform and entry waits in its queue once at most: with room for all, a move
    // between queries allocates nothing.
    if (changedWatches.capacity() < watches.size()) changedWatches.reserve(watches.capacity());
    if (changedEntries.capacity() < entries.size()) changedEntries.reserve(entries.capacity());
    return key;
}

void PhysicsWorld::Impl::Unwatch(std::uint32_t key, PhysicsEntry& e) {
    Watched& w = watches[key];
    const auto it = std::find(w.entries.begin(), w.entries.end(), &e);
    if (it != w.entries.end()) w.entries.erase(it);
    w.FindOnlyFollower();
    if (!w.entries.empty()) return;
    if (w.transform) w.transform->SetWatcher(nullptr);
    w.transform = nullptr;
    if (w.queued) std::erase(changedWatches, key);
    w.queued = false;
    freeWatches.push_back(key);
}

// Brings one entry up to date with the transforms it follows.
void PhysicsWorld::Impl::Follow(PhysicsEntry& e) {
    const Transform& t = *e.transform;
    const bool moved = t.Version() != e.seen;
    if (!e.body) {
        if (!moved) return;
        e.seen = t.Version();
        Collider& c = *e.colliders.front();
        if (Lineage(t) != c.lineage) {
            c.lineage = Lineage(t);
            if (OwnerOf(c) != e.Owner()) {
                rehomed.push_back(&c);
                return;
            }
        }
        // Sizes follow the scale; float noise (a reparented object) is no change.
        if (!SameScale(t.lossyScale(), e.scale)) {
            ReshapeStatic(e);
            return;
        }
        e.object->setWorldTransform(StaticPose(e));
        RefreshBounds(e);
        WakeStaticForAStep(e);
        Place(e, t.position(), t.rotation());
        return;
    }
    // A body: its colliders on other objects may have moved or scaled on their own.
    bool reshape = false;
    if (moved) {
        e.seen = t.Version();
        if (!SameScale(t.lossyScale(), e.scale)) {
            e.scale = t.lossyScale();
            reshape = true;
        }
    }
    auto check = [&](Collider& c) {
        const Transform& ct = c.transform();
        if (reshape || ct.Version() == c.seen) return;
        c.seen = ct.Version();
        if (&ct == &t) return;  // the body's own scale was looked at above
        if (!SameScale(ct.lossyScale(), c.builtScale)) {
            reshape = true;
            return;
        }
        if (Lineage(ct) != c.lineage) {
            c.lineage = Lineage(ct);
            if (OwnerOf(c) != e.body) {
                rehomed.push_back(&c);
                return;
            }
        }
        const Quaternion inverse = glm::inverse(t.rotation());
        const Vector3 offset = inverse * (ct.position() - t.position());
        const Quaternion rotation = inverse * ct.rotation();
        constexpr float POSITION_TOLERANCE = 1e-5f, ROTATION_TOLERANCE = 1e-6f;
        if (glm::length(offset - c.bodyOffset) > POSITION_TOLERANCE ||
            1 - std::abs(glm::dot(rotation, c.bodyRotation)) > ROTATION_TOLERANCE)
            reshape = true;
    };
    for (Collider* c : e.colliders) check(*c);
    for (PhysicsEntry* trigger : e.triggers) check(*trigger->colliders.front());
    if (reshape) {
        for (Collider* c : e.colliders) Measure(e, *c);
        for (PhysicsEntry* trigger : e.triggers) Measure(e, *trigger->colliders.front());
        Reshape(e);
    }
    if (!moved) return;
    const Vector3 p = t.position();
    const Quaternion q = t.rotation();
    btRigidBody& rb = *e.Rigid();
    const btTransform pose = BodyPose(e, p, q);
    rb.setWorldTransform(pose);
    if (!e.body->isKinematic()) {
        // A simulated body placed by hand starts again from there.
        rb.setInterpolationWorldTransform(pose);
        rb.activate(true);
        e.previous = e.current = PhysicsEntry::StepPose(pose);
    }
    // A kinematic body keeps its last step pose as the interpolation pose, from which
    // the next step derives the velocity that pushes simulated bodies.
    // A step about to run refreshes the bounds of every kinematic body that is awake.
    if (!stepping || !e.body->isKinematic()) RefreshBounds(e);
    Place(e, p, q);
}

void PhysicsWorld::Impl::Sync() {
    // Nothing moved since the last look: the usual case between two queries.
    followed = 0;
    if (changedWatches.empty()) return;
    for (const std::uint32_t key : changedWatches) {
        Watched& w = watches[key];
        w.queued = false;
        if (!w.transform) continue;
        for (PhysicsEntry* e : w.entries)
            if (!e->queued) {
                e->queued = true;
                changedEntries.push_back(e);
            }
    }
    changedWatches.clear();
    // Following writes no transform, so nothing is queued meanwhile.
    followed = changedEntries.size();
    for (PhysicsEntry* e : changedEntries) {
        e->queued = false;
        Follow(*e);
    }
    changedEntries.clear();
    // Colliders reparented onto another body or off one change hands once all are followed.
    for (Collider* c : rehomed) {
        Detach(*c);
        Attach(*c);
    }
    rehomed.clear();
}

// The body's own pose writes are no moves: its transforms count as followed.
void PhysicsWorld::Impl::Seen(PhysicsEntry& e) {
    e.seen = e.transform->Version();
    for (Collider* c : e.colliders) c->seen = c->transform().Version();
    for (PhysicsEntry* trigger : e.triggers) {
        Collider& c = *trigger->colliders.front();
        c.seen = c.transform().Version();
    }
}

void PhysicsWorld::Impl::SortDynamic() {
    if (!orderDirty) return;
    dynamicOrder.clear();
    kinematicBodies.clear();
    for (auto& e : entries) {
        if (e->body && e->body->isKinematic()) kinematicBodies.push_back(e.get());
        if (e->Dynamic()) {
            e->depth = Depth(*e->transform);
            dynamicOrder.push_back(e.get());
        }
    }
    // Parents before children, so writing a parent does not move a child already written.
    std::sort(dynamicOrder.begin(), dynamicOrder.end(), [](const PhysicsEntry* a, const PhysicsEntry* b) {
        return a->depth != b->depth ? a->depth < b->depth : a->slot < b->slot;
    });
    orderDirty = false;
}

// A kinematic body starts the step where the last one left it, moving at the velocity that
// brings it to its transform's pose by the step's end; the solver carries its joints and
// contacts along with it.
void PhysicsWorld::Impl::StartKinematicMoves(float dt) {
    for (PhysicsEntry* e : kinematicBodies) {
        btRigidBody& rb = *e->Rigid();
        const btTransform& start = rb.getInterpolationWorldTransform();
        e->moving = !(start == rb.getWorldTransform());
        if (!e->moving) {
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
            continue;
        }
        rb.forceActivationState(DISABLE_DEACTIVATION);
        e->target = rb.getWorldTransform();
        btVector3 v, w;
        btTransformUtil::calculateVelocity(start, e->target, dt, v, w);
        rb.setLinearVelocity(v);
        rb.setAngularVelocity(w);
        rb.setWorldTransform(start);
    }
}

// A kinematic body that spent a step standing still sleeps, as in the usual engine: Bullet then
// leaves its bounds and pairs alone (a standing enemy is seven of them). It was awake for that
// step, so what it touches where it stopped is known; moving again, it is awake and wakes what
// it touches.
void PhysicsWorld::Impl::EndKinematicMoves() {
    for (PhysicsEntry* e : kinematicBodies) {
        btRigidBody& rb = *e->Rigid();
        if (!e->moving) {
            rb.forceActivationState(ISLAND_SLEEPING);
            continue;
        }
        rb.setWorldTransform(e->target);
        rb.setInterpolationWorldTransform(e->target);
        RefreshBounds(*e);
    }
}

void PhysicsWorld::Impl::WritePose(PhysicsEntry& e, const btVector3& origin, const btQuaternion& rotation, Vector3& p,
                                   Quaternion& q) {
    q = FromBt(rotation);
    p = LessRotated(origin, rotation, e.comLocal);
    writing = &e;
    e.transform->SetPositionAndRotation(p, q);
    writing = nullptr;
}

void PhysicsWorld::Impl::WriteBack() {
    SortDynamic();
    for (PhysicsEntry* e : dynamicOrder) {
        e->previous = e->current;
        e->current = PhysicsEntry::StepPose(e->Rigid()->getWorldTransform());
        Vector3 p;
        Quaternion q;
        WritePose(*e, e->current.transform.getOrigin(), e->current.rotation, p, q);
        Place(*e, p, q);
        RefreshBounds(*e);
        // Parents come first, and no later write moves a transform this body follows.
        Seen(*e);
    }
}


void PhysicsWorld::SyncTransforms() { impl->Sync(); }

void PhysicsWorld::OnFixedStep(float dt) {
    if (!(dt > 0)) return;
    BuildJoints();
    impl->stepping = true;
    impl->Sync();
    impl->stepping = false;
    impl->SortDynamic();
    for (PhysicsEntry* e : impl->dynamicOrder) {
        // Drag as a per-step factor 1 / (1 + dt * drag), in Bullet's (1 - d)^dt form.
        const Rigidbody& b = *e->body;
        PhysicsEntry::Damping& d = e->damping;
        if (d.dt != dt || d.drag != b.drag() || d.angularDrag != b.angularDrag()) {
            auto damping = [dt](float drag) { return drag <= 0 ? 0.0f : 1.0f - std::pow(1.0f + dt * drag, -1.0f / dt); };
            d = {dt, b.drag(), b.angularDrag(), damping(b.drag()), damping(b.angularDrag())};
            // Bullet's own scale, (1 - d)^dt, worked out as it does.
            d.linearScale = std::pow(1.0f - d.linear, dt);
            d.angularScale = std::pow(1.0f - d.angular, dt);
            e->Rigid()->setDamping(d.linear, d.angular);
        }
    }
    impl->StartKinematicMoves(dt);
    impl->PrepareJointsForStep();
    impl->world.stepSimulation(dt, 0, dt);
    impl->LetStaticsRest();
    impl->EndKinematicMoves();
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
        btVector3 origin = e->current.transform.getOrigin();
        btQuaternion rotation = e->current.rotation;
        switch (e->body->interpolation()) {
        case RigidbodyInterpolation::None: break;
        case RigidbodyInterpolation::Interpolate:
            origin = e->previous.transform.getOrigin().lerp(origin, alpha);
            rotation = e->previous.rotation.slerp(rotation, alpha);
            break;
        case RigidbodyInterpolation::Extrapolate:
            origin += e->Rigid()->getLinearVelocity() * since;
            break;
        }
        Vector3 p;
        Quaternion q;
        impl->WritePose(*e, origin, rotation, p, q);
        // Shown poses are not moves: the simulation goes on from its own. As in the write-back,
        // no later write moves a transform this body follows.
        impl->Seen(*e);
    }
}

}  // namespace host
