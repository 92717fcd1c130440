#pragma once
// Vector and rotation helpers on GLM, and the host's Euler-angle convention.
//
// Axes: +x right, +y up, +z forward. Euler angles are degrees (x, y, z) applied as a rotation
// about z first, then x, then y (rotation = Ry * Rx * Rz). A positive angle turns by the right-hand
// rule about its axis: +90 about z takes right (+x) to up (+y). Angles read back from a rotation
// lie in [0, 360), so a heading about z always reads as a non-negative number of degrees.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace host {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

namespace math {

inline constexpr float Deg2Rad = 0.017453292519943295f;
inline constexpr float Rad2Deg = 57.29577951308232f;

inline Vector3 Right() { return {1, 0, 0}; }
inline Vector3 Up() { return {0, 1, 0}; }
inline Vector3 Forward() { return {0, 0, 1}; }
inline Quaternion Identity() { return {1, 0, 0, 0}; }

// Rotation from Euler degrees in the host convention (z, then x, then y).
Quaternion Euler(const Vector3& degrees);
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3{x, y, z}); }
// Euler degrees in [0, 360) for a rotation; the inverse of Euler() up to equivalent angles.
Vector3 EulerAngles(const Quaternion& rotation);

Quaternion AngleAxis(float degrees, const Vector3& axis);
// Rotation that turns `from` onto `to` (both need not be unit length; zero vectors give identity).
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Up());

// Wraps an angle in degrees into [0, 360).
float WrapDegrees(float degrees);
// Signed smallest difference b - a in degrees, in (-180, 180].
float DeltaAngle(float a, float b);

Vector3 Reflect(const Vector3& direction, const Vector3& normal);
// Normalised vector, or zero for a (near) zero vector, never NaN.
Vector3 SafeNormalize(const Vector3& v);

inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
// Normalised linear interpolation along the shorter arc, t clamped to [0, 1]: cheaper than
// Slerp, and the same path for the small steps of a smoothed turn.
Quaternion Nlerp(const Quaternion& a, const Quaternion& b, float t);

}  // namespace math
}  // namespace host
