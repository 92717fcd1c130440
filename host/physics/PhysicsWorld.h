#pragma once
// The host's 3D physics: a Bullet dynamics world holding the enabled colliders, rigid bodies
// and joints of the run. Each physics step it brings moved transforms in (it watches the
// transforms it follows, so only those that changed are looked at), simulates once, writes the
// simulated bodies' poses back and reports the trigger overlaps that began. A kinematic body
// moves over the step to its transform's pose, carrying what it holds by joints. Queries (see
// Physics.h) answer from Bullet's broadphase tree and exact tests on the primitive shapes.
//
// Components find the world of their host through PhysicsWorld::Ensure; the first collider or
// body of a run adds it.

#include <cstdint>
#include <memory>
#include <vector>

#include "host/core/Host.h"
#include "host/physics/Physics.h"
#include "host/physics/Rigidbody.h"

class btDiscreteDynamicsWorld;

namespace host {

class Collider;
class CharacterJoint;

class PhysicsWorld final : public System {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The world of a host, made on first use.
    static PhysicsWorld& Ensure(Host& host);
    static PhysicsWorld* Of(const Host& host) { return host.GetSystem<PhysicsWorld>(); }
    // The world of the running host, or null; what the Physics queries use.
    static PhysicsWorld* Current();

    Vector3 Gravity() const;
    void SetGravity(const Vector3& gravity);
    // Whether queries asked with QueryTriggerInteraction::UseGlobal see trigger colliders.
    bool QueriesHitTriggers = true;

    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask layerMask,
                 RaycastHit& hit, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask layerMask,
                 ColliderFilter accepts, RaycastHit& hit,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    std::size_t OverlapSphere(const Vector3& centre, float radius, std::vector<Collider*>& results,
                              LayerMask layerMask = Physics::AllLayers,
                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Brings every collider whose transform changed up to date (queries and steps do it first).
    void SyncTransforms();
    // Makes pending joints whose bodies are both present.
    void BuildJoints();

    // Colliders and bodies the last SyncTransforms (or query, or step) looked at: those whose
    // transforms changed since the one before. For measurements.
    std::size_t FollowedInLastSync() const;
    // Number of Bullet collision objects (static colliders, bodies, triggers bodies carry).
    std::size_t ObjectCount() const;
    // The Bullet world, for diagnostics and side-by-side measurements.
    btDiscreteDynamicsWorld& BulletWorld();

    void OnFixedStep(float dt) override;
    void OnRender() override;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterJoint;
    friend class RayFan;

    // Registration, from the components' lifecycle. Removing a collider reads nothing of its
    // object; for a body, `objectAlive` is false when it is torn down with its object, so
    // nothing of the object may be read any more.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Rebuild(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body, bool objectAlive);
    void Add(CharacterJoint& joint);
    void Remove(CharacterJoint& joint);

    // Body state, for Rigidbody.
    void ApplyBodyMode(Rigidbody& body);
    void Revalidate(Rigidbody& body);
    void ApplyMass(Rigidbody& body);
    void ApplyGravity(Rigidbody& body);
    Vector3 Velocity(const Rigidbody& body) const;
    void SetVelocity(Rigidbody& body, const Vector3& v);
    Vector3 AngularVelocity(const Rigidbody& body) const;
    void SetAngularVelocity(Rigidbody& body, const Vector3& v);
    Vector3 CenterOfMass(const Rigidbody& body) const;
    bool Sleeping(const Rigidbody& body) const;
    void Wake(Rigidbody& body);
    void AddForce(Rigidbody& body, const Vector3& force, ForceMode mode);

    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace host
