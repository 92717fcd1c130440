#include "host/physics/StepIntegration.h"

#include <LinearMath/btTransformUtil.h>

#include "host/physics/PhysicsWorldImpl.h"

namespace host {

namespace {

// The lanes with the fourth one's sign turned: a + Negated4(b) is a - b in that lane, to the bit.
FloatLanes Negated4(FloatLanes lanes) {
    return reinterpret_cast<FloatLanes>(reinterpret_cast<IntLanes>(lanes) ^ IntLanes{0, 0, 0, INT32_MIN});
}

// a * b as Bullet's quaternion product adds it up, all four parts at once:
// x, y, z: a.w b.i + a.i b.w + a.j b.k - a.k b.j;  w: a.w b.w - a.x b.x - a.y b.y - a.z b.z.
FloatLanes QuaternionProduct(FloatLanes a, FloatLanes b) {
    const FloatLanes first = a[3] * b;
    const FloatLanes second = __builtin_shuffle(a, IntLanes{0, 1, 2, 0}) * __builtin_shuffle(b, IntLanes{3, 3, 3, 0});
    const FloatLanes third = __builtin_shuffle(a, IntLanes{1, 2, 0, 1}) * __builtin_shuffle(b, IntLanes{2, 0, 1, 1});
    const FloatLanes fourth = __builtin_shuffle(a, IntLanes{2, 0, 1, 2}) * __builtin_shuffle(b, IntLanes{1, 2, 0, 2});
    return ((first + Negated4(second)) + Negated4(third)) - fourth;
}

// The four parts' squares added from the left, as Bullet's quaternion length2.
btScalar Length2(FloatLanes q) {
    const FloatLanes squares = q * q;
    return ((squares[0] + squares[1]) + squares[2]) + squares[3];
}

FloatLanes Splat(FloatLanes lanes, int i) { return __builtin_shuffle(lanes, IntLanes{i, i, i, i}); }

// Bullet's rotation matrix of the quaternion q, whose length2 is `length2`:
// 1 - (yy + zz), xy - wz,        xz + wy
// xy + wz,       1 - (xx + zz),  yz - wx
// xz - wy,       yz + wx,        1 - (xx + yy)
// where xy is x times (y s), s = 2 / length2, and so on.
void SetRotation(btMatrix3x3& m, FloatLanes q, btScalar length2) {
    const btScalar s = btScalar(2.0) / length2;
    const FloatLanes scaled = q * s;
    const FloatLanes w = q[3] * scaled, x = q[0] * scaled, y = q[1] * scaled, z = q[2] * scaled;
    // yy + zz, xx + zz, xx + yy
    const FloatLanes diagonal = btScalar(1.0) - (__builtin_shuffle(y, x, IntLanes{1, 4, 4, 4}) +
                                                 __builtin_shuffle(z, y, IntLanes{2, 2, 5, 5}));
    // xy, xz, yz and wz, wy, wx
    const FloatLanes products = __builtin_shuffle(x, y, IntLanes{1, 2, 6, 6});
    const FloatLanes turns = __builtin_shuffle(w, IntLanes{2, 1, 0, 0});
    const FloatLanes plus = products + turns, minus = products - turns;
    const FloatLanes start0 = __builtin_shuffle(diagonal, minus, IntLanes{0, 4, 0, 4});
    const FloatLanes start1 = __builtin_shuffle(plus, diagonal, IntLanes{0, 5, 0, 5});
    const FloatLanes start2 = __builtin_shuffle(minus, plus, IntLanes{1, 6, 1, 6});
    StoreLanes(m[0], ZeroFourth(__builtin_shuffle(start0, plus, IntLanes{0, 1, 5, 5})));
    StoreLanes(m[1], ZeroFourth(__builtin_shuffle(start1, minus, IntLanes{0, 1, 6, 6})));
    StoreLanes(m[2], ZeroFourth(__builtin_shuffle(start2, diagonal, IntLanes{0, 1, 6, 6})));
}

}  // namespace

void IntegratePose(const btTransform& pose, const btQuaternion& rotation, const btVector3& linear,
                   const btVector3& angular, btScalar dt, btTransform& out) {
    const FloatLanes origin = ZeroFourth(LanesOf(pose.getOrigin()) + LanesOf(linear) * dt);

    // The exponential map of the turn (Grassia), its angle limited as Bullet limits it.
    const btScalar angle2 = angular.length2();
    btScalar angle = 0;
    if (angle2 > SIMD_EPSILON) angle = btSqrt(angle2);
    if (angle * dt > ANGULAR_MOTION_THRESHOLD) angle = ANGULAR_MOTION_THRESHOLD / dt;
    // sin(angle dt / 2) / angle, from its Taylor series where the angle is too small to divide by.
    const btScalar alongAxis = angle < btScalar(0.001)
        ? btScalar(0.5) * dt - (dt * dt * dt) * (btScalar(0.020833333333)) * angle * angle
        : btSin(btScalar(0.5) * angle * dt) / angle;
    FloatLanes turn = LanesOf(angular) * alongAxis;
    turn[3] = btCos(angle * dt * btScalar(0.5));

    FloatLanes turned = QuaternionProduct(turn, LanesOf(rotation));
    const btScalar length2 = Length2(turned);
    if (length2 > SIMD_EPSILON) turned = turned * (btScalar(1.0) / btSqrt(length2));

    if (const btScalar unit2 = Length2(turned); unit2 > SIMD_EPSILON) {
        SetRotation(out.getBasis(), turned, unit2);
    } else {
        out.setBasis(pose.getBasis());
    }
    StoreLanes(out.getOrigin(), origin);
}

void WorldInverseInertia(const btMatrix3x3& basis, const btVector3& inverseLocal, btMatrix3x3& out) {
    // Each entry a dot product of a row of basis.scaled(inverseLocal) with a column of the
    // transpose (a row of the basis), added from the left: a row of the product is the basis's
    // three columns, each times one entry of the scaled row, summed in order.
    const FloatLanes r0 = LanesOf(basis[0]), r1 = LanesOf(basis[1]), r2 = LanesOf(basis[2]);
    const FloatLanes xy = __builtin_shuffle(r0, r1, IntLanes{0, 4, 1, 5});
    const FloatLanes z = __builtin_shuffle(r0, r1, IntLanes{2, 6, 2, 6});
    const FloatLanes c0 = __builtin_shuffle(xy, r2, IntLanes{0, 1, 4, 4});
    const FloatLanes c1 = __builtin_shuffle(xy, r2, IntLanes{2, 3, 5, 5});
    const FloatLanes c2 = __builtin_shuffle(z, r2, IntLanes{0, 1, 6, 6});
    const FloatLanes scale = LanesOf(inverseLocal);
    const FloatLanes rows[3] = {r0, r1, r2};
    for (int r = 0; r < 3; ++r) {
        const FloatLanes scaled = rows[r] * scale;
        StoreLanes(out[r], ZeroFourth((c0 * Splat(scaled, 0) + c1 * Splat(scaled, 1)) + c2 * Splat(scaled, 2)));
    }
}

void IntegrateBody(btRigidBody& body, const btQuaternion& rotation, btScalar dt) {
    btTransform& interpolated = body.getInterpolationWorldTransform();
    IntegratePose(body.getWorldTransform(), rotation, body.getLinearVelocity(), body.getAngularVelocity(), dt,
                  interpolated);
    // Bullet's move to the new pose writes these fields as they are, with no setter's count of
    // changes: the body's own fields, reached through their getters.
    const_cast<btVector3&>(body.getInterpolationLinearVelocity()) = body.getLinearVelocity();
    const_cast<btVector3&>(body.getInterpolationAngularVelocity()) = body.getAngularVelocity();
    body.getWorldTransform() = interpolated;
    WorldInverseInertia(interpolated.getBasis(), body.getInvInertiaDiagLocal(),
                        const_cast<btMatrix3x3&>(body.getInvInertiaTensorWorld()));
}

}  // namespace host
