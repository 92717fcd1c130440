#pragma once
// The physics world's own parts, shared by the files that implement it: one Bullet object per
// static collider, body or carried trigger, and the world's state (watched transforms, joints,
// trigger contacts, query state). Only host/physics and its tests include this.

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "host/core/Ref.h"
#include "host/core/Transform.h"
#include "host/physics/Collider.h"
#include "host/physics/FloatLanes.h"
#include "host/physics/PhysicsWorld.h"
#include "host/physics/RayFan.h"
#include "host/physics/StepIntegration.h"
#include "host/physics/StepSolver.h"

namespace host {

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(float(q.w()), float(q.x()), float(q.y()), float(q.z())); }

inline bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The chain of parents above a transform, folded into one number: it changes when the
// transform or one above it is reparented.
inline std::size_t Lineage(const Transform& t) {
    std::size_t h = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) h = h * 1000003u ^ reinterpret_cast<std::uintptr_t>(p);
    return h;
}

inline int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++depth;
    return depth;
}

// centre - rotation * offset, glm's quaternion rotation and difference worked out on four lanes
// in glm's order: the same floats for fewer instructions. A body's object stands there.
inline Vector3 LessRotated(const btVector3& centre, const btQuaternion& rotation, const Vector3& offset) {
    const FloatLanes q = LanesOf(rotation);
    const FloatLanes v{offset.x, offset.y, offset.z, 0};
    const auto cross = [](FloatLanes a, FloatLanes b) {
        constexpr IntLanes YZX{1, 2, 0, 3}, ZXY{2, 0, 1, 3};
        return __builtin_shuffle(a, YZX) * __builtin_shuffle(b, ZXY) - __builtin_shuffle(b, YZX) * __builtin_shuffle(a, ZXY);
    };
    const FloatLanes uv = cross(q, v), uuv = cross(q, uv);
    const FloatLanes rotated = v + (uv * q[3] + uuv) * 2.0f;
    const FloatLanes p = LanesOf(centre) - rotated;
    return {p[0], p[1], p[2]};
}

constexpr int ALL_GROUPS = -1;
constexpr int DEFAULT_GROUP = 1;

// One Bullet collision object: a static collider, a rigid body with the solid colliders of its
// object and of its children that have no body of their own, or a trigger collider such a body
// carries. A trigger has an object of its own, since Bullet answers contacts for a whole compound.
struct PhysicsEntry {
    std::vector<Collider*> colliders;  // a body's solid colliders in compound order; else the one
    Rigidbody* body = nullptr;         // a body's own entry
    Rigidbody* carrier = nullptr;      // a trigger that moves with this body
    std::unique_ptr<btCollisionObject> object;  // a btRigidBody when `body` is set
    std::unique_ptr<btCollisionShape> shape;    // the collider's shape, or the body's compound
                                                // (a lone collider not turned: its own shape)
    std::vector<std::unique_ptr<btCollisionShape>> children;
    PhysicsEntry* carrierEntry = nullptr;
    std::vector<PhysicsEntry*> triggers;   // a body's carried triggers
    Transform* transform = nullptr;        // what it follows: the collider's or the body's
    std::uint32_t seen = 0;                // that transform's version when last followed
    std::uint32_t watchKey = 0;
    Vector3 scale{1, 1, 1};     // the lossy scale the shapes were built for
    Vector3 comLocal{0, 0, 0};  // body: centre of mass in the object's space, in world units
    bool hasTrigger = false;
    bool restless = false;      // static: awake for the next step
    bool queued = false;        // waits in the list of entries to follow
    std::size_t slot = 0;
    int depth = 0;
    // A body's pose after a step, its rotation also as a quaternion: every frame's shown pose is
    // made from the last two.
    struct StepPose {
        btTransform transform = btTransform::getIdentity();
        btQuaternion rotation = btQuaternion::getIdentity();
        StepPose() = default;
        explicit StepPose(const btTransform& pose) : transform(pose), rotation(pose.getRotation()) {}
    };
    StepPose previous, current;  // body poses of the last two steps
    btTransform target = btTransform::getIdentity();  // kinematic, moving: where this step takes it
    bool moving = false;  // kinematic: this step takes it somewhere
    // Simulated: Bullet's per-step damping factors, what they scale the velocities by each
    // step, and the step and drags they were worked out for, kept since each costs a power.
    struct Damping {
        float dt = 0, drag = 0, angularDrag = 0;
        float linear = 0, angular = 0;
        float linearScale = 1, angularScale = 1;
    } damping;

    btRigidBody* Rigid() const { return body ? static_cast<btRigidBody*>(object.get()) : nullptr; }
    // A body with no solid collider (an impaled enemy's limbs) touches nothing: it gets no pairs,
    // and its bounds are left where they were, since no pair or query can find anything in it.
    bool MeetsNothing() const { return colliders.empty(); }
    bool Dynamic() const { return body && !body->isKinematic(); }
    bool Moving() const { return body || carrier; }
    // The body this entry is or moves with, if any.
    const Rigidbody* Owner() const { return body ? body : carrier; }
};

// Whether two scales are the same within float noise (a reparented object's lossy scale is
// rarely exactly what it was).
inline bool SameScale(const Vector3& a, const Vector3& b) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > 1e-5f * std::max({std::abs(a[i]), std::abs(b[i]), 1e-3f})) return false;
    return true;
}

inline PhysicsEntry* EntryOf(const btCollisionObject* object) {
    return static_cast<PhysicsEntry*>(object->getUserPointer());
}

// Pairs worth a narrow phase: at least one moving with a body, and either a simulated body or a
// trigger.
// Static colliders never meet each other, kinematic parts of one enemy never meet each other.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const PhysicsEntry* a = EntryOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const PhysicsEntry* b = EntryOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return false;
        if (a->MeetsNothing() || b->MeetsNothing()) return false;
        if (!a->Moving() && !b->Moving()) return false;
        if (a->Owner() && a->Owner() == b->Owner()) return false;  // parts of one body
        // Limbs joined with their collisions off: Bullet would keep the pair to refuse it each step.
        if (!a->object->checkCollideWith(b->object.get())) return false;
        if (a->Dynamic() || b->Dynamic()) return true;
        return a->hasTrigger || b->hasTrigger;
    }
};

struct TriggerPair {
    std::uint64_t low, high;  // collider serials
    Collider* a;
    Collider* b;
    bool operator<(const TriggerPair& o) const { return low != o.low ? low < o.low : high < o.high; }
    bool operator==(const TriggerPair& o) const { return low == o.low && high == o.high; }
};

struct TriggerEvent {
    Ref<Collider> a, b;
};

// Bullet's world, less its own handling of kinematic bodies: it puts them at their new pose
// before the step, so the solver sees them already there and still moving, and what they hold
// by joints trails a step behind. The physics world moves them over the step instead.
// Nor does it make predictive contacts: continuous collision is off, and Bullet would still
// integrate every body once more each step to decide that. For the same two it predicts each
// body's pose at the step's end before the step; that pose is overwritten when the step
// integrates, so only the damping is left of it, with the scales the body keeps for the step.
struct StepWorld final : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void saveKinematicState(btScalar) override {}
    void createPredictiveContacts(btScalar) override { releasePredictiveContacts(); }
    // Bullet refreshes the bounds of every awake object as a step starts. A simulated body of
    // ours had its bounds refreshed wherever its pose last changed: as the step before wrote it
    // back, or as it was placed by hand.
    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* object = m_collisionObjects[i];
            if (!m_forceUpdateAllAabbs && !object->isActive()) continue;
            const PhysicsEntry* e = EntryOf(object);
            if (e && (!object->isStaticOrKinematicObject() || e->MeetsNothing())) continue;
            updateSingleAabb(object);
        }
    }
    void predictUnconstraintMotion(btScalar dt) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody& body = *m_nonStaticRigidBodies[i];
            if (body.isStaticOrKinematicObject()) continue;
            const PhysicsEntry* e = EntryOf(&body);
            if (!e || e->damping.dt != dt) {
                body.applyDamping(dt);
                continue;
            }
            body.setLinearVelocity(body.getLinearVelocity() * e->damping.linearScale);
            body.setAngularVelocity(body.getAngularVelocity() * e->damping.angularScale);
        }
    }
    // Bullet's integration after the solver, its float operations done by IntegrateBody. A body
    // continuous collision may stop short goes Bullet's own way, as does the whole step where
    // Bullet would bounce bodies off predictive contacts afterwards.
    void integrateTransforms(btScalar dt) override {
        if (m_applySpeculativeContactRestitution) {
            btDiscreteDynamicsWorld::integrateTransforms(dt);
            return;
        }
        const bool continuous = getDispatchInfo().m_useContinuous;
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (continuous && body->getCcdSquareMotionThreshold() != 0) {
                integrateTransformsInternal(&body, 1, dt);
                continue;
            }
            body->setHitFraction(1.f);
            if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
            IntegrateBody(*body, RotationOf(*body), dt);
        }
    }
    // Bullet hands every awake body's pose, interpolated, to its motion state after each step. Ours
    // have none, and Bullet would visit each just to find that out.
    void synchronizeMotionStates() override {
        if (m_synchronizeAllMotionStates) {
            btDiscreteDynamicsWorld::synchronizeMotionStates();
            return;
        }
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->getMotionState() && body->isActive()) synchronizeSingleMotionState(body);
        }
    }
    // Bullet's count towards sleep after each step, the same decisions in the same order, the
    // body's state worked out on the side and written once: Bullet calls out to set it up to
    // three times per body, twice only to set an awake body's state and put it straight back.
    void updateActivationState(btScalar dt) override {
        const bool sleepAllowed = !gDisableDeactivation && gDeactivationTime != btScalar(0.);
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody& body = *m_nonStaticRigidBodies[i];
            // Bullet's setter, called once at the end, still leaves alone a body whose deactivation
            // or simulation is off; the decisions on the way never differ for one.
            const int was = body.getActivationState();
            int state = was;
            if (state != ISLAND_SLEEPING && state != DISABLE_DEACTIVATION) {
                const btScalar linear = body.getLinearSleepingThreshold(), angular = body.getAngularSleepingThreshold();
                if (body.getLinearVelocity().length2() < linear * linear &&
                    body.getAngularVelocity().length2() < angular * angular) {
                    body.setDeactivationTime(body.getDeactivationTime() + dt);
                } else {
                    body.setDeactivationTime(btScalar(0.));
                    state = 0;
                }
            }
            const bool wantsSleep = state != DISABLE_DEACTIVATION && sleepAllowed &&
                (state == ISLAND_SLEEPING || state == WANTS_DEACTIVATION || body.getDeactivationTime() > gDeactivationTime);
            if (wantsSleep) {
                if (body.isStaticOrKinematicObject()) {
                    state = ISLAND_SLEEPING;
                } else {
                    if (state == ACTIVE_TAG) state = WANTS_DEACTIVATION;
                    if (state == ISLAND_SLEEPING) {
                        body.setAngularVelocity(btVector3(0, 0, 0));
                        body.setLinearVelocity(btVector3(0, 0, 0));
                    }
                }
            } else if (state != DISABLE_DEACTIVATION) {
                state = ACTIVE_TAG;
            }
            if (state != was) body.setActivationState(state);
        }
    }
    // The body's rotation as a quaternion: the one worked out when its pose was last written
    // back, while the body still stands exactly as then.
    static btQuaternion RotationOf(const btRigidBody& body) {
        const PhysicsEntry* e = EntryOf(&body);
        const btMatrix3x3& basis = body.getWorldTransform().getBasis();
        if (e && std::memcmp(&e->current.transform.getBasis(), &basis, sizeof basis) == 0) return e->current.rotation;
        return body.getWorldTransform().getRotation();
    }
};

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    StepSolver solver;
    StepWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    std::vector<std::unique_ptr<PhysicsEntry>> entries;
    std::vector<PhysicsEntry*> dynamicOrder;
    std::vector<PhysicsEntry*> kinematicBodies;
    std::vector<PhysicsEntry*> restlessStatics;
    bool orderDirty = true;

    // Transforms followed: each names the entries that follow it. A change queues the
    // transform; the next query or step looks at the entries of the queued ones only.
    struct Watched {
        Transform* transform = nullptr;  // null once destroyed or no longer watched
        std::vector<PhysicsEntry*> entries;
        // The one entry all of `entries` are (a body and its colliders on its own object), or null.
        const PhysicsEntry* onlyFollower = nullptr;
        bool queued = false;
        void FindOnlyFollower() {
            onlyFollower = !entries.empty() && std::ranges::all_of(entries, [&](const PhysicsEntry* e) {
                return e == entries.front();
            }) ? entries.front() : nullptr;
        }
    };
    struct Watcher final : TransformWatcher {
        Impl* impl = nullptr;
        void TransformChanged(std::uint32_t key) override;
        void TransformGone(std::uint32_t key) override;
        // Apart from the check: most changes told are the physics' own writes, and the queue's
        // growth code would have every call save and restore registers.
        [[gnu::noinline]] void Queue(Watched& w, std::uint32_t key);
    } watcher;
    std::vector<Watched> watches;
    std::vector<std::uint32_t> freeWatches;
    std::vector<std::uint32_t> changedWatches;
    std::vector<PhysicsEntry*> changedEntries;
    std::vector<Collider*> rehomed;  // reparented under another body, or out of one
    std::size_t followed = 0;  // entries the last Sync looked at
    bool stepping = false;     // Sync runs right before a step
    // The body whose pose the physics is writing: transforms only it follows are not queued,
    // since it counts them as followed right after (Seen).
    const PhysicsEntry* writing = nullptr;

    std::vector<CharacterJoint*> joints;
    bool jointsPending = false;

    std::vector<TriggerPair> touching, previousTouching;
    std::vector<TriggerEvent> events;
    std::vector<Ref<Component>> receivers;

    // Query state, kept so queries allocate nothing.
    struct RayQuery {
        Vector3 origin, direction;
        FloatLanes start, inverse;  // origin and 1 / direction for the box tests, fourth lane 0
        float best;
        // 0, 0, -best, -best: a pair of box tests takes no entry before the start and, negated,
        // no exit past the best hit. Set with the best hit.
        FloatLanes bounds;
        void SetBest(float distance) {
            best = distance;
            bounds = FloatLanes{0.0f, 0.0f, -distance, -distance};
        }
        LayerMask mask;
        bool hitTriggers;
        const ColliderFilter* accepts;  // or null: every collider
        Collider* collider;
        ShapeRayHit hit;
    } ray{};
    struct SphereQuery {
        Vector3 centre;
        float radius;
        btVector3 min, max;
        LayerMask mask;
        bool hitTriggers;
        std::vector<Collider*>* out;
    } sphere{};

    Impl();

    // ---- following transforms ----
    std::uint32_t Watch(Transform& t, PhysicsEntry& e);
    void Unwatch(std::uint32_t key, PhysicsEntry& e);
    void Follow(PhysicsEntry& e);
    void Sync();
    void Seen(PhysicsEntry& e);

    // ---- entries ----
    PhysicsEntry& NewEntry();
    void DeleteEntry(PhysicsEntry& e);
    void Place(PhysicsEntry& e, const Vector3& position, const Quaternion& rotation);
    // Bullet's bounds of the entry, from where its object is now.
    void RefreshBounds(PhysicsEntry& e) {
        if (!e.MeetsNothing()) world.updateSingleAabb(e.object.get());
    }
    PhysicsEntry& MakeStatic(Collider& c);
    void ReshapeStatic(PhysicsEntry& e);
    void WakeStaticForAStep(PhysicsEntry& e);
    void LetStaticsRest();
    btTransform StaticPose(const PhysicsEntry& e) const;
    PhysicsEntry& MakeCarried(PhysicsEntry& body, Collider& c);
    void Measure(const PhysicsEntry& body, Collider& c) const;
    btTransform CarriedPose(const PhysicsEntry& trigger, const Vector3& p, const Quaternion& q) const;
    void BuildCompound(PhysicsEntry& e);
    void Reshape(PhysicsEntry& e);
    btVector3 Inertia(const PhysicsEntry& e, btScalar mass) const;
    void ConfigureBody(PhysicsEntry& e);
    void ApplyGravityFlag(PhysicsEntry& e);
    btTransform BodyPose(const PhysicsEntry& e, const Vector3& p, const Quaternion& q) const;
    // Where the body's object stands, from the Bullet body's pose.
    void BodyPlacement(const PhysicsEntry& e, Vector3& p, Quaternion& q) const;
    PhysicsEntry& MakeBody(Rigidbody& body);
    Rigidbody* OwnerOf(const Collider& c) const;
    void AttachTo(PhysicsEntry& body, Collider& c);
    void Attach(Collider& c);
    void Detach(Collider& c);
    void DeleteBody(PhysicsEntry& e);

    // ---- joints ----
    static btRigidBody* BodyOf(const Rigidbody* body);
    void Unjoin(CharacterJoint& j);
    void UnjoinBody(PhysicsEntry& e);
    bool Join(CharacterJoint& j);
    void MoveJointFrames(PhysicsEntry& e, const Vector3& comShift);
    void PrepareJointsForStep();

    // ---- stepping ----
    void SortDynamic();
    void StartKinematicMoves(float dt);
    void EndKinematicMoves();
    // Puts a body's object where the pose says; p and q tell where that is.
    void WritePose(PhysicsEntry& e, const btVector3& origin, const btQuaternion& rotation, Vector3& p, Quaternion& q);
    void WriteBack();

    // ---- triggers ----
    Collider* ColliderAt(const PhysicsEntry& e, int index) const;
    void FindTriggerContacts();
    static Collider* Present(const Ref<Collider>& ref);
    void Notify(const Ref<Collider>& self, const Ref<Collider>& other);
    void DispatchTriggers();
    void ForgetPairs(const Collider& c);

    // ---- queries ----
    static bool SeesTriggers(QueryTriggerInteraction triggers, bool worldDefault) {
        return triggers == QueryTriggerInteraction::Collide ||
               (triggers == QueryTriggerInteraction::UseGlobal && worldDefault);
    }
    float Enter(const btDbvtVolume& v) const;
    void EnterBoth(const btDbvtVolume& u, const btDbvtVolume& v, float& tu, float& tv) const;
    void RayLeaf(const btDbvtNode* leaf);
    void RayRoot(const btDbvtNode* root);
    // A ray cast in three parts, so that a fan of rays can test leaves it picked itself: set the
    // ray up (false: nothing to hit), test leaves, read the answer.
    bool StartRay(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask,
                  bool hitTriggers, const ColliderFilter* accepts = nullptr);
    void RayLeaves(const btDbvtNode* const* leaves, std::size_t count);
    bool EndRay(RaycastHit& hit) const;
    // The whole cast down both trees; `accepts` may be null.
    bool CastRay(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask, bool hitTriggers,
                 const ColliderFilter* accepts, RaycastHit& hit);
    std::vector<std::pair<float, const btDbvtNode*>> rayOrder;  // RayLeaves' leaves by entry
    std::vector<std::pair<const btDbvtNode*, float>> rayWaiting;  // RayRoot's children left waiting, with their entry
    RayFan::TreeStamp Stamp() const;
    void SphereNode(const btDbvtNode* node);
    bool WorldBounds(btVector3& mn, btVector3& mx) const;
};

}  // namespace host
