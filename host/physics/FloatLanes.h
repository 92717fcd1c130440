#pragma once
// Four floats the compiler keeps in one vector register, and the moves between them and Bullet's
// vectors and quaternions: the ray's box tests, the solver's rows, the integration and the joints
// work on three axes, or a quaternion's four parts, at once.

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>

#include <cstring>

namespace host {

using FloatLanes = float __attribute__((vector_size(16)));
// Lane numbers for __builtin_shuffle, and masks of bits.
using IntLanes = int __attribute__((vector_size(16)));

static_assert(sizeof(btScalar) == sizeof(float) && sizeof(btVector3) == sizeof(FloatLanes),
              "Bullet's vectors are read as four floats");
static_assert(sizeof(btQuaternion) == sizeof(FloatLanes), "Bullet's quaternions are read as four floats, x y z w");

inline FloatLanes LanesOf(const btVector3& v) {
    FloatLanes lanes;
    std::memcpy(&lanes, &v, sizeof lanes);
    return lanes;
}

inline FloatLanes LanesOf(const btQuaternion& q) {
    FloatLanes lanes;
    std::memcpy(&lanes, &q, sizeof lanes);
    return lanes;
}

// The three axes kept, the fourth lane 0 as Bullet's own vectors have it.
inline FloatLanes ZeroFourth(FloatLanes lanes) {
    return reinterpret_cast<FloatLanes>(reinterpret_cast<IntLanes>(lanes) & IntLanes{-1, -1, -1, 0});
}

// All four floats written, the fourth too.
inline void StoreLanes(btVector3& v, FloatLanes lanes) { std::memcpy(static_cast<void*>(&v), &lanes, sizeof lanes); }

}  // namespace host
