#pragma once
// The physics world's own parts, shared by the files that implement it: one Bullet object per
// static collider or body, and the world's state (slots of followed transforms, joints, trigger
// contacts, query state). Only host/physics includes this.

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <cmath>
#include <memory>
#include <vector>

#include "host/core/Ref.h"
#include "host/core/Transform.h"
#include "host/physics/Collider.h"
#include "host/physics/PhysicsWorld.h"

namespace host {

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(float(q.w()), float(q.x()), float(q.y()), float(q.z())); }

inline bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

inline int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++depth;
    return depth;
}

constexpr int ALL_GROUPS = -1;
constexpr int DEFAULT_GROUP = 1;

// One Bullet collision object: a static collider, or a rigid body with the colliders of its object.
struct PhysicsEntry {
    std::unique_ptr<btCollisionObject> object;  // a btRigidBody when `body` is set
    std::unique_ptr<btCollisionShape> shape;    // the collider's shape, or the body's compound
    std::vector<std::unique_ptr<btCollisionShape>> children;
    Rigidbody* body = nullptr;
    std::vector<Collider*> colliders;
    Transform* transform = nullptr;
    Vector3 scale{1, 1, 1};     // the lossy scale the shapes were built for
    Vector3 comLocal{0, 0, 0};  // body: centre of mass in the object's (scaled) space
    bool hasTrigger = false;
    std::size_t slot = 0;
    int depth = 0;
    btTransform previous = btTransform::getIdentity();  // body poses of the last two steps
    btTransform current = btTransform::getIdentity();

    btRigidBody* Rigid() const { return body ? static_cast<btRigidBody*>(object.get()) : nullptr; }
    bool Dynamic() const { return body && !body->isKinematic(); }
};

inline PhysicsEntry* EntryOf(const btCollisionObject* object) {
    return static_cast<PhysicsEntry*>(object->getUserPointer());
}

// Pairs worth a narrow phase: at least one rigid body, and either a simulated body or a trigger.
// Static colliders never meet each other, kinematic parts of one enemy never meet each other.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const PhysicsEntry* a = EntryOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const PhysicsEntry* b = EntryOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return false;
        if (!a->body && !b->body) return false;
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

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    struct Slot {
        const Transform* transform;
        std::uint32_t seen;
        PhysicsEntry* entry;
    };
    std::vector<Slot> slots;
    std::vector<std::unique_ptr<PhysicsEntry>> entries;  // parallel to slots
    std::uint64_t changesSeen = 0;
    bool slotsAdded = false;  // an entry was made since the last look (its transform may move before it)
    std::vector<PhysicsEntry*> dynamicOrder;
    bool orderDirty = true;

    std::vector<CharacterJoint*> joints;
    bool jointsPending = false;

    std::vector<TriggerPair> touching, previousTouching;
    std::vector<TriggerEvent> events;
    std::vector<Ref<Component>> receivers;

    // Query state, kept so queries allocate nothing.
    struct RayQuery {
        Vector3 origin, direction, inverse;
        int sign[3];
        float best;
        LayerMask mask;
        bool hitTriggers;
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

    // ---- entries ----
    PhysicsEntry& NewEntry(Transform& transform);
    void DeleteEntry(PhysicsEntry& e);
    void PlaceColliders(PhysicsEntry& e, const Vector3& position, const Quaternion& rotation);
    PhysicsEntry& MakeStatic(Collider& c);
    void BuildBodyShape(PhysicsEntry& e);
    bool AllTriggers(const PhysicsEntry& e) const;
    btVector3 Inertia(const PhysicsEntry& e, btScalar mass) const;
    void ConfigureBody(PhysicsEntry& e);
    void ApplyGravityFlag(PhysicsEntry& e);
    btTransform BodyPose(const PhysicsEntry& e, const Vector3& p, const Quaternion& q) const;
    PhysicsEntry& MakeBody(Rigidbody& body, std::vector<Collider*> colliders);
    static std::vector<Collider*> RegisteredColliders(const Object& object);
    void RemakeBody(Rigidbody& body, std::vector<Collider*> colliders);

    // ---- joints ----
    static btRigidBody* BodyOf(const Rigidbody* body);
    void Unjoin(CharacterJoint& j);
    void UnjoinBody(PhysicsEntry& e);
    bool Join(CharacterJoint& j);

    // ---- stepping ----
    bool Follow(Slot& s);
    void Sync();
    void SortDynamic();
    void WritePose(PhysicsEntry& e, const btTransform& pose);
    void WriteBack();

    // ---- triggers ----
    Collider* ColliderAt(const PhysicsEntry& e, int index) const;
    void FindTriggerContacts();
    static Collider* Present(const Ref<Collider>& ref);
    void Notify(const Ref<Collider>& self, const Ref<Collider>& other);
    void DispatchTriggers();
    void ForgetPairs(const Collider& c);

    // ---- queries ----
    float Enter(const btDbvtVolume& v) const;
    void RayLeaf(const btDbvtNode* leaf);
    void RayNode(const btDbvtNode* node);
    void RayRoot(const btDbvtNode* root);
    void SphereNode(const btDbvtNode* node);
    bool WorldBounds(btVector3& mn, btVector3& mx) const;
};

}  // namespace host
