#include "host/physics/PhysicsWorldImpl.h"

#include "host/physics/CharacterJoint.h"

namespace host {

PhysicsWorld::Impl::Impl() {
    watcher.impl = this;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Many parts move every step: one tree-against-tree pass finds their pairs faster than
    // a query per moved part.
    broadphase.m_deferedcollide = true;
    world.setGravity(btVector3(0, btScalar(-9.81), 0));
    // Only moving objects need their bounds refreshed each step.
    world.setForceUpdateAllAabbs(false);
    // Bullet widens a moving body's bounds to cover its whole travel in the step, for
    // continuous collision, which no body here uses. Those bounds grow with the speed: falling
    // bodies came to overlap every body below them and a step's cost grew with its fall time.
    world.getDispatchInfo().m_useContinuous = false;
    // A pass of the solver is most of what a dead ragdoll costs each step. Four passes that
    // correct 0.6 of a joint's drift each step hold its limbs closer together than the usual
    // engine's six passes at Bullet's 0.2. Contacts keep their own correction.
    world.getSolverInfo().m_numIterations = 4;
    world.getSolverInfo().m_erp = btScalar(0.6);
}

namespace {
PhysicsWorld* currentWorld = nullptr;  // the world of the running host (one host at a time)
}

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<Impl>()) { currentWorld = this; }

PhysicsWorld* PhysicsWorld::Current() { return currentWorld; }

PhysicsWorld::~PhysicsWorld() {
    if (currentWorld == this) currentWorld = nullptr;
    for (CharacterJoint* j : impl->joints) {
        impl->Unjoin(*j);
        j->world = nullptr;
    }
    for (Impl::Watched& w : impl->watches) {
        if (w.transform) w.transform->SetWatcher(nullptr);
        w.transform = nullptr;
    }
    while (!impl->entries.empty()) {
        PhysicsEntry& e = *impl->entries.back();
        if (e.body) e.body->world = nullptr;
        for (Collider* c : e.colliders) c->world = nullptr;
        impl->DeleteEntry(e);
    }
}

PhysicsWorld& PhysicsWorld::Ensure(Host& host) {
    if (PhysicsWorld* w = host.GetSystem<PhysicsWorld>()) return *w;
    return host.AddSystem<PhysicsWorld>();
}

Vector3 PhysicsWorld::Gravity() const { return FromBt(impl->world.getGravity()); }

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    impl->world.setGravity(ToBt(gravity));  // also sets it on bodies that use world gravity
    for (auto& e : impl->entries)
        if (e->Dynamic()) e->Rigid()->activate(true);
}

std::size_t PhysicsWorld::FollowedInLastSync() const { return impl->followed; }
std::size_t PhysicsWorld::ObjectCount() const { return impl->entries.size(); }
btDiscreteDynamicsWorld& PhysicsWorld::BulletWorld() { return impl->world; }

}  // namespace host
