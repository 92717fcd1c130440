/*
 * Builds, reads back and blends rotations on top of GLM. Builders that take direction vectors pass
 * them through SafeNormalize first, so a near-zero direction ends in the identity rather than NaN.
 * Angles read back go through WrapDegrees. Nothing here keeps state.
 */
#include "host/math/Math.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/quaternion.hpp>

namespace host::math {

Quaternion Euler(const Vector3& degrees) {
    const Quaternion qx = glm::angleAxis(degrees.x * Deg2Rad, Vector3{1, 0, 0});
    const Quaternion qy = glm::angleAxis(degrees.y * Deg2Rad, Vector3{0, 1, 0});
    const Quaternion qz = glm::angleAxis(degrees.z * Deg2Rad, Vector3{0, 0, 1});
    // The rightmost factor acts first. EulerAngles inverts exactly this product, so the two must
    // change together.
    return glm::normalize(qy * qx * qz);
}

Vector3 EulerAngles(const Quaternion& rotation) {
    // M = Ry(y) Rx(x) Rz(z); column-major GLM matrix, m[col][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // Rounding can push this entry just past 1, where asin would give NaN.
    const float sinX = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    // Near x = +-90 the cosine of x is almost 0, and so are the entries both atan2 calls read.
    if (std::abs(sinX) < 0.9999999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: x is +-90 degrees; fold all of the remaining turn into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {WrapDegrees(x * Rad2Deg), WrapDegrees(y * Rad2Deg), WrapDegrees(z * Rad2Deg)};
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    const Vector3 n = SafeNormalize(axis);
    if (n == Vector3{0, 0, 0}) return Identity();
    return glm::angleAxis(degrees * Deg2Rad, n);
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = SafeNormalize(from), b = SafeNormalize(to);
    if (a == Vector3{0, 0, 0} || b == Vector3{0, 0, 0}) return Identity();
    const float d = glm::dot(a, b);
    if (d < -0.999999f) {
        // Opposite vectors: any perpendicular axis will do.
        Vector3 axis = glm::cross(Vector3{1, 0, 0}, a);
        // When `a` lies along x the first cross product vanishes; a = (1, 0, 0) then gets the axis
        // (0, 0, -1).
        if (glm::length(axis) < 1e-6f) axis = glm::cross(Vector3{0, 1, 0}, a);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    return glm::rotation(a, b);
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = SafeNormalize(forward);
    if (f == Vector3{0, 0, 0}) return Identity();
    Vector3 r = glm::cross(up, f);
    // An `up` that is zero or parallel to `f` gives no right vector, so +y stands in, or +x when
    // `f` is itself close to vertical.
    if (glm::length(r) < 1e-6f) r = glm::cross(std::abs(f.y) < 0.9f ? Vector3{0, 1, 0} : Vector3{1, 0, 0}, f);
    r = glm::normalize(r);
    const Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

float WrapDegrees(float degrees) {
    float w = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input: -30 stays -30 and becomes 330 here.
    if (w < 0) w += 360.0f;
    // fmod of a tiny negative number plus 360 can round to exactly 360.
    if (w >= 360.0f) w = 0;
    return w;
}

float DeltaAngle(float a, float b) {
    float d = WrapDegrees(b - a);
    // From 10 to 350 the wrapped difference is 340, which becomes -20, the short way round.
    if (d > 180.0f) d -= 360.0f;
    return d;
}

Vector3 Reflect(const Vector3& direction, const Vector3& normal) {
    return direction - 2.0f * glm::dot(direction, normal) * normal;
}

Vector3 SafeNormalize(const Vector3& v) {
    const float len = glm::length(v);
    // Written as a negation so that a NaN length also returns zero.
    if (!(len > 1e-12f)) return {0, 0, 0};
    return v / len;
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

Quaternion Nlerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Clamp01(t);
    // q and -q are the same rotation; blending toward the nearer one takes the shorter arc.
    const Quaternion to = glm::dot(a, b) < 0 ? -b : b;
    const Quaternion mixed{a.w + (to.w - a.w) * t, a.x + (to.x - a.x) * t, a.y + (to.y - a.y) * t,
                           a.z + (to.z - a.z) * t};
    const float length = glm::length(mixed);
    // For unit inputs the sign flip keeps the length at about 0.7 or more; the fallback is for
    // degenerate ones.
    return length > 1e-12f ? mixed / length : Identity();
}

}  // namespace host::math
