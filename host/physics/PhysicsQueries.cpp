// Ray casts and sphere overlaps walking the broadphase trees, with exact tests on the shapes.
#include "host/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <limits>

#include "host/core/Object.h"

namespace host {

// Where the ray enters a node's box, or infinity when it misses it within the best hit. The slab
// distances of the three axes are taken at once and put in order per axis, which gives the same
// values as picking the near face by the ray's sign, with no branch. The fourth lane is ignored.
inline float PhysicsWorld::Impl::Enter(const btDbvtVolume& v) const {
    const FloatLanes a = (LanesOf(v.Mins()) - ray.start) * ray.inverse;
    const FloatLanes b = (LanesOf(v.Maxs()) - ray.start) * ray.inverse;
    const FloatLanes near = b < a ? b : a, far = a < b ? b : a;
    const float lo = std::max(std::max(0.0f, near[0]), std::max(near[1], near[2]));
    const float hi = std::min(std::min(ray.best, far[0]), std::min(far[1], far[2]));
    return lo <= hi ? lo : std::numeric_limits<float>::infinity();
}

namespace {

// std::max of each lane, its operands in its order, so that a NaN or a signed zero comes out as
// it would one lane at a time.
inline FloatLanes LaneMax(FloatLanes a, FloatLanes b) { return a < b ? b : a; }

}  // namespace

// Enter of two boxes at once, value for value. The three axes' near distances of both boxes and
// their far ones, negated, stand side by side in three vectors, so that one chain of maxima takes
// both boxes' latest entry and (negated) earliest exit in Enter's order: the maximum of negated
// values is the negated minimum, NaN and zero signs included.
inline void PhysicsWorld::Impl::EnterBoth(const btDbvtVolume& u, const btDbvtVolume& v, float& tu, float& tv) const {
    const FloatLanes au = (LanesOf(u.Mins()) - ray.start) * ray.inverse;
    const FloatLanes bu = (LanesOf(u.Maxs()) - ray.start) * ray.inverse;
    const FloatLanes av = (LanesOf(v.Mins()) - ray.start) * ray.inverse;
    const FloatLanes bv = (LanesOf(v.Maxs()) - ray.start) * ray.inverse;
    const FloatLanes nearU = bu < au ? bu : au, farU = au < bu ? bu : au;
    const FloatLanes nearV = bv < av ? bv : av, farV = av < bv ? bv : av;
    const FloatLanes nearXY = __builtin_shuffle(nearU, nearV, IntLanes{0, 4, 1, 5});
    const FloatLanes nearZ = __builtin_shuffle(nearU, nearV, IntLanes{2, 6, 3, 7});
    const FloatLanes farXY = -__builtin_shuffle(farU, farV, IntLanes{0, 4, 1, 5});
    const FloatLanes farZ = -__builtin_shuffle(farU, farV, IntLanes{2, 6, 3, 7});
    const FloatLanes x = __builtin_shuffle(nearXY, farXY, IntLanes{0, 1, 4, 5});
    const FloatLanes y = __builtin_shuffle(nearXY, farXY, IntLanes{2, 3, 6, 7});
    const FloatLanes z = __builtin_shuffle(nearZ, farZ, IntLanes{0, 1, 4, 5});
    const FloatLanes m = LaneMax(LaneMax(ray.bounds, x), LaneMax(y, z));
    constexpr float MISS = std::numeric_limits<float>::infinity();
    tu = m[0] <= -m[2] ? m[0] : MISS;
    tv = m[1] <= -m[3] ? m[1] : MISS;
}

void PhysicsWorld::Impl::RayLeaf(const btDbvtNode* leaf) {
    const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
    const PhysicsEntry* e = EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!e) return;
    for (Collider* c : e->colliders) {
        if (c->isTrigger() && !ray.hitTriggers) continue;
        // The layer before the exact test: queries mask out most of what lies on their way.
        const int layer = c->gameObject().layer();
        if (layer == Physics::IgnoreRaycastLayer || !((ray.mask >> layer) & 1u)) continue;
        ShapeRayHit h;
        if (!RayShape(c->worldShape(), ray.origin, ray.direction, ray.best, h)) continue;
        if (ray.collider && (h.distance > ray.best || (h.distance == ray.best && c->Serial() > ray.collider->Serial())))
            continue;
        // Asked last, of a collider that would answer: one it refuses leaves the best hit as it was.
        if (ray.accepts && !(*ray.accepts)(*c)) continue;
        ray.SetBest(std::min(ray.best, h.distance));
        ray.hit = h;
        ray.collider = c;
    }
}

// Depth first, the nearer child first. A child waits with where the ray enters its box, and is
// skipped once the best hit lies before that; the best hit only comes nearer.
void PhysicsWorld::Impl::RayRoot(const btDbvtNode* root) {
    if (!root || !(Enter(root->volume) <= ray.best)) return;
    // At most one child waits per level of the tree; room for deeper trees than Bullet keeps.
    constexpr std::size_t DEPTH = 64;
    rayWaiting.reserve(DEPTH);
    rayWaiting.clear();
    const btDbvtNode* node = root;
    for (;;) {
        if (node->isleaf()) {
            RayLeaf(node);
        } else {
            const btDbvtNode* a = node->childs[0];
            const btDbvtNode* b = node->childs[1];
            float ta, tb;
            EnterBoth(a->volume, b->volume, ta, tb);
            if (tb < ta) { std::swap(a, b); std::swap(ta, tb); }
            if (tb <= ray.best) rayWaiting.push_back({b, tb});
            if (ta <= ray.best) {
                node = a;
                continue;
            }
        }
        // The last child left waiting that is still in reach, or the walk is done.
        for (;;) {
            if (rayWaiting.empty()) return;
            const auto [next, t] = rayWaiting.back();
            rayWaiting.pop_back();
            if (t <= ray.best) {
                node = next;
                break;
            }
        }
    }
}

void PhysicsWorld::Impl::SphereNode(const btDbvtNode* node) {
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
        if (SphereOverlapsShape(c->worldShape(), sphere.centre, sphere.radius)) sphere.out->push_back(c);
    }
}

// Bounds of everything in the world, or false when it is empty.
bool PhysicsWorld::Impl::WorldBounds(btVector3& mn, btVector3& mx) const {
    bool any = false;
    for (const btDbvt& set : broadphase.m_sets) {
        if (!set.m_root) continue;
        if (!any) { mn = set.m_root->volume.Mins(); mx = set.m_root->volume.Maxs(); any = true; }
        else { mn.setMin(set.m_root->volume.Mins()); mx.setMax(set.m_root->volume.Maxs()); }
    }
    return any;
}

bool PhysicsWorld::Impl::StartRay(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask,
                                  bool hitTriggers, const ColliderFilter* accepts) {
    if (!(maxDistance >= 0) || !Finite(origin) || !Finite(direction)) return false;
    const float length = glm::length(direction);
    if (!(length > 1e-12f)) return false;
    Sync();
    btVector3 mn, mx;
    if (!WorldBounds(mn, mx)) return false;
    ray.origin = origin;
    ray.direction = direction / length;
    ray.start = FloatLanes{origin.x, origin.y, origin.z, 0};
    ray.inverse = FloatLanes{0, 0, 0, 0};
    for (int i = 0; i < 3; ++i) ray.inverse[i] = ray.direction[i] == 0 ? 1e30f : 1.0f / ray.direction[i];
    // An unbounded ray ends where the world does.
    const Vector3 centre = FromBt((mn + mx) * btScalar(0.5));
    const float reach = glm::length(origin - centre) + float((mx - mn).length()) * 0.5f + 1.0f;
    ray.SetBest(std::min(maxDistance, reach));
    ray.mask = mask;
    ray.hitTriggers = hitTriggers;
    ray.accepts = accepts;
    ray.collider = nullptr;
    return true;
}

// The leaves in order of where the ray enters their boxes, each only while the best hit does not
// lie before its box: the leaves, and the answer, of the tree walk.
void PhysicsWorld::Impl::RayLeaves(const btDbvtNode* const* leaves, std::size_t count) {
    rayOrder.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const float t = Enter(leaves[i]->volume);
        if (t <= ray.best) rayOrder.emplace_back(t, leaves[i]);
    }
    // Few leaves a ray: an insertion sort, which keeps equal entries in their order.
    for (std::size_t i = 1; i < rayOrder.size(); ++i)
        for (std::size_t j = i; j > 0 && rayOrder[j].first < rayOrder[j - 1].first; --j)
            std::swap(rayOrder[j], rayOrder[j - 1]);
    for (const auto& [t, leaf] : rayOrder) {
        if (!(t <= ray.best)) break;
        RayLeaf(leaf);
    }
}

bool PhysicsWorld::Impl::EndRay(RaycastHit& hit) const {
    if (!ray.collider) return false;
    hit.collider = ray.collider;
    hit.rigidbody = ray.collider->attachedRigidbody();
    hit.distance = ray.hit.distance;
    hit.normal = ray.hit.normal;
    hit.point = ray.origin + ray.direction * ray.hit.distance;
    return true;
}

RayFan::TreeStamp PhysicsWorld::Impl::Stamp() const {
    // Bullet's own counters: a new proxy takes the next id, a step counts a parse, a box set on
    // a moving proxy counts an update, and one set on a fixed proxy moves it to the other tree.
    return {broadphase.m_gid, broadphase.m_pid, broadphase.m_sets[1].m_leaves, broadphase.m_sets[0].m_leaves,
            broadphase.m_updates_call};
}

bool PhysicsWorld::Impl::CastRay(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask,
                                 bool hitTriggers, const ColliderFilter* accepts, RaycastHit& hit) {
    if (!StartRay(origin, direction, maxDistance, mask, hitTriggers, accepts)) return false;
    for (const btDbvt& set : broadphase.m_sets) RayRoot(set.m_root);
    return EndRay(hit);
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask layerMask,
                           RaycastHit& hit, QueryTriggerInteraction triggers) {
    return impl->CastRay(origin, direction, maxDistance, layerMask, Impl::SeesTriggers(triggers, QueriesHitTriggers),
                         nullptr, hit);
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask layerMask,
                           ColliderFilter accepts, RaycastHit& hit, QueryTriggerInteraction triggers) {
    return impl->CastRay(origin, direction, maxDistance, layerMask, Impl::SeesTriggers(triggers, QueriesHitTriggers),
                         &accepts, hit);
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
    q.hitTriggers = Impl::SeesTriggers(triggers, QueriesHitTriggers);
    q.out = &results;
    for (const btDbvt& set : impl->broadphase.m_sets) impl->SphereNode(set.m_root);
    std::sort(results.begin(), results.end(), [](const Collider* a, const Collider* b) { return a->Serial() < b->Serial(); });
    return results.size();
}

}  // namespace host
