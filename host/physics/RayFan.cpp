#include "host/physics/RayFan.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "host/physics/PhysicsWorldImpl.h"

namespace host {

namespace {

using D3 = glm::dvec3;

constexpr int BINS = 256;  // a power of two: a bin wraps round by a mask
// Angles are measured in turn units (see Turn): four to the full circle, and never more than one
// to the radian, so a widening by an angle in radians is at least that angle in turn units.
constexpr double HALF_CIRCLE = 2;
// Ranges are widened by this much beyond the exact bounds, far more than float rounding moves a
// box or a ray's direction.
constexpr double PAD = 1e-3;
// A ray this steep out of the plane has an unreliable angle in it: the tree walk answers it.
constexpr double MIN_ACROSS = 0.5;
// A box whose corners, seen from the place, take up nearly half the circle is near enough to be
// reached at any angle; so is one a corner of which widens by more than this.
constexpr double WIDEST_SPAN = HALF_CIRCLE - 0.05;
constexpr double WIDEST_CORNER = 0.5;

D3 ToD(const Vector3& v) { return D3(v.x, v.y, v.z); }
D3 ToD(const btVector3& v) { return D3(v.x(), v.y(), v.z()); }

int Wrap(int bin) { return bin & (BINS - 1); }

// A number that grows with the angle of (x, y) as atan2 does, in (-2, 2], without its cost. Its
// rate to the angle lies between a half and one, and half a circle is exactly 2.
double Turn(double x, double y) {
    const double r = y / (std::abs(x) + std::abs(y));
    if (x >= 0) return r;
    return y >= 0 ? 2 - r : -2 - r;
}

// The bin of an angle in turn units, counted on past a full circle either way.
int BinAt(double turn) { return static_cast<int>(std::floor((turn + HALF_CIRCLE) * (BINS / (2 * HALF_CIRCLE)))); }

}  // namespace

RayFan::RayFan(PhysicsWorld& world, const Vector3& pivotF, const Vector3& axisF, float spreadF)
    : world(world), pivot(ToD(pivotF)), spread(std::max(0.0f, spreadF)) {
    D3 n = ToD(axisF);
    const double length = glm::length(n);
    n = length > 1e-12 ? n / length : D3(0, 0, 1);
    // Any direction not along the axis gives the plane's first direction.
    const D3 helper = std::abs(n.x) < 0.9 ? D3(1, 0, 0) : D3(0, 1, 0);
    across = glm::normalize(glm::cross(helper, n));
    along = glm::cross(n, across);
}

// A ray is answered here when, in the plane, its line runs forwards from within `spread` of the
// place: then it is part of a ray that starts within sqrt(2) * spread of the place, which is what
// the leaves' angles allow for.
int RayFan::BinOf(const Vector3& originF, const Vector3& directionF) const {
    const D3 d = ToD(directionF);
    const double dx = glm::dot(d, across), dy = glm::dot(d, along);
    const double squared = dx * dx + dy * dy;
    if (!(squared >= MIN_ACROSS * MIN_ACROSS)) return -1;
    const D3 u = ToD(originF) - pivot;
    const double ux = glm::dot(u, across), uy = glm::dot(u, along);
    // Its side distance and how far ahead it starts, both times the length of (dx, dy).
    const double side = ux * dy - uy * dx, ahead = ux * dx + uy * dy;
    const double limit = spread * spread * squared;
    if (!(side * side <= limit) || (ahead < 0 && !(ahead * ahead <= limit))) return -1;
    return Wrap(BinAt(Turn(dx, dy)));
}

// Each leaf's box, flattened into the plane, covers a range of angles as seen from any start
// within reach of the place: within those of its corners, each widened by the angle the reach
// takes up at that corner's distance. (Seen from such a start the corners lie within less than
// half a circle, so the start is outside the box and the whole box lies within its corners'
// range.) A leaf is filed under the bins of that range.
void RayFan::Sort() {
    PhysicsWorld::Impl& impl = *world.impl;
    always.clear();
    spans.clear();
    const double reach = std::sqrt(2.0) * spread * (1 + 1e-6) + 1e-6;
    std::vector<const btDbvtNode*>& stack = picked;
    for (const btDbvt& set : impl.broadphase.m_sets) {
        stack.clear();
        if (set.m_root) stack.push_back(set.m_root);
        while (!stack.empty()) {
            const btDbvtNode* node = stack.back();
            stack.pop_back();
            if (!node->isleaf()) {
                stack.push_back(node->childs[0]);
                stack.push_back(node->childs[1]);
                continue;
            }
            const D3 mn = ToD(node->volume.Mins()), mx = ToD(node->volume.Maxs());
            double reference = 0, lo = 0, hi = 0;
            bool anywhere = false;
            for (int k = 0; k < 8; ++k) {
                const D3 corner(k & 1 ? mx.x : mn.x, k & 2 ? mx.y : mn.y, k & 4 ? mx.z : mn.z);
                const D3 q = corner - pivot;
                const double x = glm::dot(q, across), y = glm::dot(q, along);
                // At least asin(reach / distance): the distance is at least the larger of |x|
                // and |y|, and asin(z) at most z * pi / 2.
                const double widen = reach * 1.6 / std::max(std::abs(x), std::abs(y));
                if (!(widen <= WIDEST_CORNER)) {
                    anywhere = true;
                    break;
                }
                const double turn = Turn(x, y);
                if (k == 0) reference = turn;
                double offset = turn - reference;
                if (offset > HALF_CIRCLE) offset -= 2 * HALF_CIRCLE;
                if (offset < -HALF_CIRCLE) offset += 2 * HALF_CIRCLE;
                lo = k == 0 ? offset - widen : std::min(lo, offset - widen);
                hi = k == 0 ? offset + widen : std::max(hi, offset + widen);
            }
            if (anywhere || !(hi - lo < WIDEST_SPAN)) {
                always.push_back(node);
                continue;
            }
            spans.push_back({node, BinAt(reference + lo - PAD), BinAt(reference + hi + PAD)});
        }
    }
    binStart.assign(BINS + 1, 0);
    for (const Span& s : spans)
        for (int b = s.first; b <= s.last; ++b) ++binStart[Wrap(b) + 1];
    for (int b = 0; b < BINS; ++b) binStart[b + 1] += binStart[b];
    binned.resize(binStart[BINS]);
    // Filled with each bin's start as its cursor, which leaves it at the next bin's start.
    for (const Span& s : spans)
        for (int b = s.first; b <= s.last; ++b) binned[binStart[Wrap(b)]++] = s.leaf;
    for (int b = BINS; b > 0; --b) binStart[b] = binStart[b - 1];
    binStart[0] = 0;
    stamp = impl.Stamp();
    sorted = true;
}

bool RayFan::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask layerMask,
                     RaycastHit& hit, QueryTriggerInteraction triggers) {
    PhysicsWorld::Impl& impl = *world.impl;
    if (!impl.StartRay(origin, direction, maxDistance, layerMask,
                       PhysicsWorld::Impl::SeesTriggers(triggers, world.QueriesHitTriggers)))
        return false;
    // The ray is set up and the trees are up to date with every transform.
    const int bin = BinOf(impl.ray.origin, impl.ray.direction);
    if (bin < 0) {
        for (const btDbvt& set : impl.broadphase.m_sets) impl.RayRoot(set.m_root);
        return impl.EndRay(hit);
    }
    if (!sorted || !(impl.Stamp() == stamp)) Sort();
    picked.assign(always.begin(), always.end());
    picked.insert(picked.end(), binned.begin() + binStart[bin], binned.begin() + binStart[bin + 1]);
    impl.RayLeaves(picked.data(), picked.size());
    return impl.EndRay(hit);
}

}  // namespace host
