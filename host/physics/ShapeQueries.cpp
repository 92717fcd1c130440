#include "host/physics/ShapeQueries.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <glm/gtc/quaternion.hpp>

namespace host {

namespace {

// The tests run in double: rays are up to a thousand units long and the float forms of the
// quadratic lose several digits of the hit distance at that range.
using D3 = glm::dvec3;

constexpr double PI = 3.14159265358979323846;

// Hits a little past the limit by rounding alone still count as "exactly at the limit".
double Limit(float maxDistance) { return double(maxDistance) * (1 + 1e-6) + 1e-6; }

D3 ToD(const Vector3& v) { return D3(v.x, v.y, v.z); }

// First entry of the ray o + t d into a sphere (m = o - centre), t >= 0. The discriminant is
// taken from the ray's closest approach, which keeps its digits for distant origins.
bool RaySphereLocal(const D3& m, const D3& d, double r, double& t) {
    const double b = glm::dot(m, d);
    const double c = glm::dot(m, m) - r * r;
    if (c < 0) return false;  // starts inside
    if (b > 0) return false;  // points away
    const D3 q = m - b * d;
    const double disc = r * r - glm::dot(q, q);
    if (disc < 0) return false;
    t = std::max(0.0, -b - std::sqrt(disc));
    return true;
}

double SegmentParameter(const D3& p, const D3& a, const D3& axis, double length) {
    return std::clamp(glm::dot(p - a, axis), 0.0, length);
}

}  // namespace

float ShapeDesc::Volume() const {
    switch (kind) {
    case ShapeKind::Box: return 8 * halfExtents.x * halfExtents.y * halfExtents.z;
    case ShapeKind::Sphere: return float(4.0 / 3.0 * PI * radius * radius * radius);
    case ShapeKind::Capsule:
        return float(PI * radius * radius * (2 * halfSegment) + 4.0 / 3.0 * PI * radius * radius * radius);
    }
    return 0;
}

WorldShape WorldShape::Place(const ShapeDesc& desc, const Vector3& position, const Quaternion& rotation) {
    WorldShape w;
    w.kind = desc.kind;
    w.basis = glm::mat3_cast(rotation);
    w.center = position + rotation * desc.center;
    w.halfExtents = desc.halfExtents;
    w.radius = desc.radius;
    w.halfSegment = desc.halfSegment;
    w.axis = w.basis[std::clamp(desc.axis, 0, 2)];
    return w;
}

bool RayShape(const WorldShape& shape, const Vector3& originF, const Vector3& directionF, float maxDistance,
              ShapeRayHit& hit) {
    const D3 o = ToD(originF);
    const D3 d = ToD(directionF);
    const D3 c = ToD(shape.center);
    const double limit = Limit(maxDistance);
    switch (shape.kind) {
    case ShapeKind::Sphere: {
        double t;
        if (!RaySphereLocal(o - c, d, shape.radius, t) || t > limit) return false;
        hit.distance = float(t);
        hit.normal = Vector3(glm::normalize(o + t * d - c));
        return true;
    }
    case ShapeKind::Box: {
        const D3 rel = o - c;
        double tNear = -1e300, tFar = 1e300;
        int entryAxis = -1;
        double entrySign = 0;
        bool inside = true;
        for (int i = 0; i < 3; ++i) {
            const D3 axis = ToD(shape.basis[i]);
            const double lo = glm::dot(rel, axis);
            const double ld = glm::dot(d, axis);
            const double h = shape.halfExtents[i];
            if (std::abs(lo) >= h) inside = false;
            if (std::abs(ld) < 1e-12) {
                if (std::abs(lo) > h) return false;  // parallel to this slab and outside it
                continue;
            }
            double t1 = (-h - lo) / ld, t2 = (h - lo) / ld;
            double sign = -1;  // entering through the -h face
            if (t1 > t2) { std::swap(t1, t2); sign = 1; }
            if (t1 > tNear) { tNear = t1; entryAxis = i; entrySign = sign; }
            tFar = std::min(tFar, t2);
            if (tNear > tFar) return false;
        }
        if (inside || entryAxis < 0 || tFar < 0 || tNear < 0 || tNear > limit) return false;
        hit.distance = float(tNear);
        hit.normal = shape.basis[entryAxis] * float(entrySign);
        return true;
    }
    case ShapeKind::Capsule: {
        const D3 axis = ToD(shape.axis);
        const double hs = shape.halfSegment, r = shape.radius;
        const D3 a = c - axis * hs;
        const double length = 2 * hs;
        // Starting inside: distance to the segment below the radius.
        {
            const D3 closest = a + axis * SegmentParameter(o, a, axis, length);
            if (glm::dot(o - closest, o - closest) < r * r) return false;
        }
        // The capsule is the union of a side cylinder and two cap spheres; from outside, the
        // first entry into the union is the first entry into any of them.
        constexpr double NOTHING = std::numeric_limits<double>::infinity();
        double best = NOTHING;
        D3 bestNormal(0);
        const D3 m = o - a;
        const D3 mPerp = m - glm::dot(m, axis) * axis;
        const D3 dPerp = d - glm::dot(d, axis) * axis;
        const double aa = glm::dot(dPerp, dPerp);
        if (aa > 1e-18) {
            const double tc = -glm::dot(mPerp, dPerp) / aa;
            const D3 q = mPerp + tc * dPerp;
            const double disc = r * r - glm::dot(q, q);
            if (disc >= 0) {
                const double t = tc - std::sqrt(disc / aa);
                const double s = glm::dot(m, axis) + t * glm::dot(d, axis);
                if (t >= 0 && s >= 0 && s <= length) {
                    best = t;
                    bestNormal = mPerp + t * dPerp;
                }
            }
        }
        const D3 ends[2] = {a, c + axis * hs};
        for (const D3& e : ends) {
            double t;
            if (RaySphereLocal(o - e, d, r, t) && t < best) {
                best = t;
                bestNormal = o + t * d - e;
            }
        }
        // Meeting nothing is a miss even for a ray without a limit.
        if (best == NOTHING || best > limit) return false;
        hit.distance = float(best);
        hit.normal = Vector3(glm::normalize(bestNormal));
        return true;
    }
    }
    return false;
}

bool SphereOverlapsShape(const WorldShape& shape, const Vector3& centerF, float radius) {
    const D3 p = ToD(centerF);
    const D3 c = ToD(shape.center);
    const double rr = radius;
    switch (shape.kind) {
    case ShapeKind::Sphere: {
        const double sum = rr + shape.radius;
        return glm::dot(p - c, p - c) <= sum * sum;
    }
    case ShapeKind::Capsule: {
        const D3 axis = ToD(shape.axis);
        const D3 a = c - axis * double(shape.halfSegment);
        const D3 closest = a + axis * SegmentParameter(p, a, axis, 2.0 * shape.halfSegment);
        const double sum = rr + shape.radius;
        return glm::dot(p - closest, p - closest) <= sum * sum;
    }
    case ShapeKind::Box: {
        double dist2 = 0;
        for (int i = 0; i < 3; ++i) {
            const double l = glm::dot(p - c, ToD(shape.basis[i]));
            const double h = shape.halfExtents[i];
            const double excess = std::abs(l) - h;
            if (excess > 0) dist2 += excess * excess;
        }
        return dist2 <= rr * rr;
    }
    }
    return false;
}

bool ShapeContains(const WorldShape& shape, const Vector3& pointF) {
    const D3 p = ToD(pointF);
    const D3 c = ToD(shape.center);
    switch (shape.kind) {
    case ShapeKind::Sphere: return glm::dot(p - c, p - c) < double(shape.radius) * shape.radius;
    case ShapeKind::Capsule: {
        const D3 axis = ToD(shape.axis);
        const D3 a = c - axis * double(shape.halfSegment);
        const D3 closest = a + axis * SegmentParameter(p, a, axis, 2.0 * shape.halfSegment);
        return glm::dot(p - closest, p - closest) < double(shape.radius) * shape.radius;
    }
    case ShapeKind::Box:
        for (int i = 0; i < 3; ++i)
            if (std::abs(glm::dot(p - c, ToD(shape.basis[i]))) >= shape.halfExtents[i]) return false;
        return true;
    }
    return false;
}

}  // namespace host
