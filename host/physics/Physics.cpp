/*
 * Static front for the physics world: each call looks the world up afresh and hands the work to
 * it, keeping no state here. With no world, queries report nothing hit and gravity falls back to a
 * constant. Only setting gravity goes through Ensure, so reading never brings a world into being.
 */
#include "host/physics/Physics.h"

#include "host/core/Object.h"
#include "host/physics/Collider.h"
#include "host/physics/PhysicsWorld.h"

namespace host {

namespace {
PhysicsWorld* CurrentWorld() { return PhysicsWorld::Current(); }
}  // namespace

// Follows the bare collider pointer, so a hit must not be kept past its collider's life; a miss
// gives null.
Object* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask layerMask,
                      RaycastHit& hit, QueryTriggerInteraction triggers) {
    PhysicsWorld* world = CurrentWorld();
    // With no world the && stops first and `hit` keeps whatever the caller had in it.
    return world && world->Raycast(origin, direction, maxDistance, layerMask, hit, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask layerMask,
                      ColliderFilter accepts, RaycastHit& hit, QueryTriggerInteraction triggers) {
    PhysicsWorld* world = CurrentWorld();
    return world && world->Raycast(origin, direction, maxDistance, layerMask, accepts, hit, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask layerMask) {
    // Leaves the trigger choice at its default, UseGlobal.
    return Raycast(origin, direction, maxDistance, layerMask, hit);
}

std::size_t Physics::OverlapSphere(const Vector3& centre, float radius, std::vector<Collider*>& results,
                                   LayerMask layerMask, QueryTriggerInteraction triggers) {
    // Cleared before the world is looked up, so a reused vector holds no old colliders when there
    // is none.
    results.clear();
    PhysicsWorld* world = CurrentWorld();
    return world ? world->OverlapSphere(centre, radius, results, layerMask, triggers) : 0;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& centre, float radius, LayerMask layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> results;
    OverlapSphere(centre, radius, results, layerMask, triggers);
    return results;
}

Vector3 Physics::gravity() {
    PhysicsWorld* world = CurrentWorld();
    return world ? world->Gravity() : Vector3{0, -9.81f, 0};
}

void Physics::SetGravity(const Vector3& value) {
    // Without a current host the value is dropped, and gravity() will not return it later.
    if (Host* h = Host::TryCurrent()) PhysicsWorld::Ensure(*h).SetGravity(value);
}

}  // namespace host
