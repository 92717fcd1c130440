#include "host/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/core/Object.h"
#include "host/core/Time.h"
#include "host/core/Transform.h"
#include "host/physics/CharacterJoint.h"
#include "host/physics/Collider.h"

namespace host {

namespace {

btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Quaternion FromBt(const btQuaternion& q) { return Quaternion(float(q.w()), float(q.x()), float(q.y()), float(q.z())); }

constexpr int ALL_GROUPS = -1;
constexpr int DEFAULT_GROUP = 1;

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

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++depth;
    return depth;
}

}  // namespace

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

namespace {

PhysicsEntry* EntryOf(const btCollisionObject* object) {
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


}  // namespace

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

    Impl() {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Many parts move every step: one tree-against-tree pass finds their pairs faster than
        // a query per moved part.
        broadphase.m_deferedcollide = true;
        world.setGravity(btVector3(0, btScalar(-9.81), 0));
        // Only moving objects need their bounds refreshed each step.
        world.setForceUpdateAllAabbs(false);
    }

    // ---- entries ----

    PhysicsEntry& NewEntry(Transform& transform) {
        auto owned = std::make_unique<PhysicsEntry>();
        PhysicsEntry& e = *owned;
        e.transform = &transform;
        e.slot = slots.size();
        slots.push_back({&transform, transform.Version(), &e});
        slotsAdded = true;
        entries.push_back(std::move(owned));
        return e;
    }

    void DeleteEntry(PhysicsEntry& e) {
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

    void PlaceColliders(PhysicsEntry& e, const Vector3& position, const Quaternion& rotation) {
        for (Collider* c : e.colliders) c->placed = WorldShape::Place(c->desc, position, rotation);
    }

    PhysicsEntry& MakeStatic(Collider& c) {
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
    void BuildBodyShape(PhysicsEntry& e) {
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

    bool AllTriggers(const PhysicsEntry& e) const {
        if (e.colliders.empty()) return false;
        for (const Collider* c : e.colliders)
            if (!c->isTrigger()) return false;
        return true;
    }

    btVector3 Inertia(const PhysicsEntry& e, btScalar mass) const {
        btVector3 inertia(0, 0, 0);
        if (e.children.size() == 1) e.children[0]->calculateLocalInertia(mass, inertia);
        else if (!e.children.empty()) e.shape->calculateLocalInertia(mass, inertia);
        else inertia = btVector3(1, 1, 1) * (mass * btScalar(0.1));  // a body without colliders
        return inertia;
    }

    // Sets the body's flags, mass and gravity from its Rigidbody; the body must be out of the world.
    void ConfigureBody(PhysicsEntry& e) {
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

    void ApplyGravityFlag(PhysicsEntry& e) {
        btRigidBody& rb = *e.Rigid();
        if (e.body->useGravity()) {
            rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(world.getGravity());
        } else {
            rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(btVector3(0, 0, 0));
        }
    }

    btTransform BodyPose(const PhysicsEntry& e, const Vector3& p, const Quaternion& q) const {
        return btTransform(ToBt(q), ToBt(p + q * e.comLocal));
    }

    PhysicsEntry& MakeBody(Rigidbody& body, std::vector<Collider*> colliders) {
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
    static std::vector<Collider*> RegisteredColliders(const Object& object) {
        std::vector<Collider*> out;
        for (Collider* c : object.GetComponents<Collider>())
            if (c->world) out.push_back(c);
        return out;
    }

    // Remakes a body with a new set of colliders, keeping its motion.
    void RemakeBody(Rigidbody& body, std::vector<Collider*> colliders) {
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

    // ---- joints ----

    static btRigidBody* BodyOf(const Rigidbody* body) {
        return body && body->entry ? body->entry->Rigid() : nullptr;
    }

    void Unjoin(CharacterJoint& j) {
        if (!j.joined) return;
        auto* c = static_cast<btTypedConstraint*>(j.constraint);
        world.removeConstraint(c);
        delete c;
        j.constraint = nullptr;
        j.joined = false;
        jointsPending = true;
    }

    void UnjoinBody(PhysicsEntry& e) {
        if (!e.body) return;
        btRigidBody* rb = e.Rigid();
        for (CharacterJoint* j : joints) {
            if (!j->joined) continue;
            auto* c = static_cast<btTypedConstraint*>(j->constraint);
            if (&c->getRigidBodyA() == rb || &c->getRigidBodyB() == rb) Unjoin(*j);
        }
    }

    bool Join(CharacterJoint& j) {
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
        btConeTwistConstraint* c;
        if (b) {
            const btTransform frameB = b->getWorldTransform().inverse() * (a->getWorldTransform() * frameA);
            c = new btConeTwistConstraint(*a, *b, frameA, frameB);
        } else {
            c = new btConeTwistConstraint(*a, frameA);
        }
        c->setLimit(btRadians(std::max(j.SwingLimit1, 0.0f)), btRadians(std::max(j.SwingLimit2, 0.0f)),
                    btRadians(std::max(j.TwistLimit, 0.0f)));
        world.addConstraint(c, !j.EnableCollision);
        j.constraint = c;
        j.joined = true;
        return true;
    }

    // ---- stepping ----

    // Returns true when the entry was rebuilt (which reorders the slots).
    bool Follow(Slot& s) {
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

    void Sync() {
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

    void SortDynamic() {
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

    void WritePose(PhysicsEntry& e, const btTransform& pose) {
        const Quaternion q = FromBt(pose.getRotation());
        const Vector3 p = FromBt(pose.getOrigin()) - q * e.comLocal;
        e.transform->SetPositionAndRotation(p, q);
    }

    void WriteBack() {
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

    Collider* ColliderAt(const PhysicsEntry& e, int index) const {
        if (e.colliders.empty()) return nullptr;
        if (index >= 0 && std::size_t(index) < e.colliders.size()) return e.colliders[std::size_t(index)];
        return e.colliders.front();
    }

    void FindTriggerContacts() {
        touching.clear();
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const PhysicsEntry* e0 = EntryOf(m->getBody0());
            const PhysicsEntry* e1 = EntryOf(m->getBody1());
            if (!e0 || !e1 || (!e0->hasTrigger && !e1->hasTrigger)) continue;
            for (int k = 0; k < m->getNumContacts(); ++k) {
                const btManifoldPoint& pt = m->getContactPoint(k);
                if (pt.getDistance() > 0) continue;
                Collider* a = ColliderAt(*e0, pt.m_index0);
                Collider* b = ColliderAt(*e1, pt.m_index1);
                if (!a || !b || a == b || (!a->isTrigger() && !b->isTrigger())) continue;
                if (a->Serial() > b->Serial()) std::swap(a, b);
                touching.push_back({a->Serial(), b->Serial(), a, b});
            }
        }
        std::sort(touching.begin(), touching.end());
        touching.erase(std::unique(touching.begin(), touching.end()), touching.end());
        events.clear();
        auto old = previousTouching.begin();
        for (const TriggerPair& p : touching) {
            while (old != previousTouching.end() && *old < p) ++old;
            if (old != previousTouching.end() && *old == p) continue;
            events.push_back({Ref<Collider>(p.a), Ref<Collider>(p.b)});
        }
        previousTouching.swap(touching);
    }

    // A collider that may still take part in a notification: in the world, and its object not
    // on its way out (a fire ball destroyed by its first contact touches nothing more).
    static Collider* Present(const Ref<Collider>& ref) {
        Collider* c = ref.Get();
        return c && c->entry && !c->gameObject().IsDestroying() ? c : nullptr;
    }

    void Notify(const Ref<Collider>& self, const Ref<Collider>& other) {
        Collider* s = Present(self);
        if (!s || !Present(other)) return;
        receivers.clear();
        for (const auto& c : s->gameObject().Components()) receivers.emplace_back(c.get());
        for (const Ref<Component>& r : receivers) {
            Component* c = r.Get();
            if (!c) continue;
            if (!Present(self)) break;
            Collider* o = Present(other);
            if (!o) break;
            c->OnTriggerEnter(*o);
        }
        receivers.clear();
    }

    void DispatchTriggers() {
        for (std::size_t i = 0; i < events.size(); ++i) {
            Ref<Collider> a = events[i].a, b = events[i].b;
            if (!Present(a) || !Present(b)) continue;
            // The trigger's own object hears first.
            if (!a->isTrigger()) std::swap(a, b);
            Notify(a, b);
            Notify(b, a);
        }
        events.clear();
    }

    void ForgetPairs(const Collider& c) {
        const std::uint64_t s = c.Serial();
        std::erase_if(previousTouching, [s](const TriggerPair& p) { return p.low == s || p.high == s; });
    }

    // ---- queries ----

    // Where the ray enters a node's box, or infinity when it misses it within the best hit.
    float Enter(const btDbvtVolume& v) const {
        const btVector3& mn = v.Mins();
        const btVector3& mx = v.Maxs();
        float lo = 0, hi = ray.best;
        for (int i = 0; i < 3; ++i) {
            const float near = (float((ray.sign[i] ? mx : mn)[i]) - ray.origin[i]) * ray.inverse[i];
            const float far = (float((ray.sign[i] ? mn : mx)[i]) - ray.origin[i]) * ray.inverse[i];
            lo = std::max(lo, near);
            hi = std::min(hi, far);
        }
        return lo <= hi ? lo : std::numeric_limits<float>::infinity();
    }

    void RayLeaf(const btDbvtNode* leaf) {
        const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
        const PhysicsEntry* e = EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!e) return;
        for (Collider* c : e->colliders) {
            if (c->isTrigger() && !ray.hitTriggers) continue;
            ShapeRayHit h;
            if (!RayShape(c->placed, ray.origin, ray.direction, ray.best, h)) continue;
            if (ray.collider && (h.distance > ray.best || (h.distance == ray.best && c->Serial() > ray.collider->Serial())))
                continue;
            // The layer last: it lives on the object, a memory access that most candidates never need.
            const int layer = c->gameObject().layer();
            if (layer == Physics::IgnoreRaycastLayer || !((ray.mask >> layer) & 1u)) continue;
            ray.best = std::min(ray.best, h.distance);
            ray.hit = h;
            ray.collider = c;
        }
    }

    // Nearer child first; a child is skipped once the best hit lies before its box.
    void RayNode(const btDbvtNode* node) {
        if (node->isleaf()) { RayLeaf(node); return; }
        const btDbvtNode* a = node->childs[0];
        const btDbvtNode* b = node->childs[1];
        float ta = Enter(a->volume), tb = Enter(b->volume);
        if (tb < ta) { std::swap(a, b); std::swap(ta, tb); }
        if (ta <= ray.best) RayNode(a);
        if (tb <= ray.best) RayNode(b);
    }

    void RayRoot(const btDbvtNode* root) {
        if (root && Enter(root->volume) <= ray.best) RayNode(root);
    }

    void SphereNode(const btDbvtNode* node) {
        if (!node) return;
        const btVector3& mn = node->volume.Mins();
        const btVector3& mx = node->volume.Maxs();
        if (mn.x() > sphere.max.x() || mx.x() < sphere.min.x() || mn.y() > sphere.max.y() || mx.y() < sphere.min.y() ||
            mn.z() > sphere.max.z() || mx.z() < sphere.min.z())
            return;
        if (!node->isleaf()) {
            SphereNode(node->childs[0]);
            SphereNode(node->childs[1]);
            return;
        }
        const auto* proxy = static_cast<const btBroadphaseProxy*>(node->data);
        const PhysicsEntry* e = EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!e) return;
        for (Collider* c : e->colliders) {
            if (c->isTrigger() && !sphere.hitTriggers) continue;
            if (!((sphere.mask >> c->gameObject().layer()) & 1u)) continue;
            if (SphereOverlapsShape(c->placed, sphere.centre, sphere.radius)) sphere.out->push_back(c);
        }
    }

    // Bounds of everything in the world, or false when it is empty.
    bool WorldBounds(btVector3& mn, btVector3& mx) const {
        bool any = false;
        for (const btDbvt& set : broadphase.m_sets) {
            if (!set.m_root) continue;
            if (!any) { mn = set.m_root->volume.Mins(); mx = set.m_root->volume.Maxs(); any = true; }
            else { mn.setMin(set.m_root->volume.Mins()); mx.setMax(set.m_root->volume.Maxs()); }
        }
        return any;
    }
};

// ---- PhysicsWorld ----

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

std::size_t PhysicsWorld::ObjectCount() const { return impl->entries.size(); }
btDiscreteDynamicsWorld& PhysicsWorld::BulletWorld() { return impl->world; }

void PhysicsWorld::SyncTransforms() { impl->Sync(); }

void PhysicsWorld::BuildJoints() {
    if (!impl->jointsPending) return;
    bool pending = false;
    for (CharacterJoint* j : impl->joints)
        if (!j->joined && !impl->Join(*j)) pending = true;
    impl->jointsPending = pending;
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask layerMask,
                           RaycastHit& hit, QueryTriggerInteraction triggers) {
    if (!(maxDistance >= 0) || !Finite(origin) || !Finite(direction)) return false;
    const float length = glm::length(direction);
    if (!(length > 1e-12f)) return false;
    impl->Sync();
    btVector3 mn, mx;
    if (!impl->WorldBounds(mn, mx)) return false;
    auto& ray = impl->ray;
    ray.origin = origin;
    ray.direction = direction / length;
    for (int i = 0; i < 3; ++i) {
        ray.inverse[i] = ray.direction[i] == 0 ? 1e30f : 1.0f / ray.direction[i];
        ray.sign[i] = ray.inverse[i] < 0;
    }
    // An unbounded ray ends where the world does.
    const Vector3 centre = FromBt((mn + mx) * btScalar(0.5));
    const float reach = glm::length(origin - centre) + float((mx - mn).length()) * 0.5f + 1.0f;
    ray.best = std::min(maxDistance, reach);
    ray.mask = layerMask;
    ray.hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                      (triggers == QueryTriggerInteraction::UseGlobal && QueriesHitTriggers);
    ray.collider = nullptr;
    for (const btDbvt& set : impl->broadphase.m_sets) impl->RayRoot(set.m_root);
    if (!ray.collider) return false;
    hit.collider = ray.collider;
    hit.rigidbody = ray.collider->attachedRigidbody();
    hit.distance = ray.hit.distance;
    hit.normal = ray.hit.normal;
    hit.point = ray.origin + ray.direction * ray.hit.distance;
    return true;
}

std::size_t PhysicsWorld::OverlapSphere(const Vector3& centre, float radius, std::vector<Collider*>& results,
                                        LayerMask layerMask, QueryTriggerInteraction triggers) {
    results.clear();
    if (!(radius >= 0) || !std::isfinite(radius) || !Finite(centre)) return 0;
    impl->Sync();
    auto& q = impl->sphere;
    q.centre = centre;
    q.radius = radius;
    q.min = ToBt(centre - Vector3(radius));
    q.max = ToBt(centre + Vector3(radius));
    q.mask = layerMask;
    q.hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                    (triggers == QueryTriggerInteraction::UseGlobal && QueriesHitTriggers);
    q.out = &results;
    for (const btDbvt& set : impl->broadphase.m_sets) impl->SphereNode(set.m_root);
    std::sort(results.begin(), results.end(), [](const Collider* a, const Collider* b) { return a->Serial() < b->Serial(); });
    return results.size();
}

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
