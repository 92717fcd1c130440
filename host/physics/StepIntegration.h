#pragma once
// A simulated body carried over one step by its velocities, as Bullet's world integrates it after
// the solver: the new pose, and the world inverse inertia the next step's solver reads. Bullet as
// packaged here works one float at a time and calls out for every part; these do the very same
// float operations in the same order, on three axes at once where that helps, so that a step
// comes out bit for bit as Bullet's own would.

#include <btBulletDynamicsCommon.h>

namespace host {

// Where a body at `pose` gets in `dt` at these velocities: the origin moved by the linear
// velocity, the rotation turned by the exponential map of the angular one (no more than an
// eighth of a turn per step, a Taylor series for the tiniest spins). `rotation` is the pose's
// rotation exactly as pose.getRotation() gives it.
void IntegratePose(const btTransform& pose, const btQuaternion& rotation, const btVector3& linear,
                   const btVector3& angular, btScalar dt, btTransform& out);

// Bullet's world inverse inertia of a body turned by `basis`:
// basis.scaled(inverseLocal) * basis.transpose().
void WorldInverseInertia(const btMatrix3x3& basis, const btVector3& inverseLocal, btMatrix3x3& out);

// One simulated body's integration over the step: its pose, the pose and velocities it keeps to
// interpolate from, its world inverse inertia. `rotation` is the body's rotation exactly as
// getWorldTransform().getRotation() gives it. Continuous collision is the caller's to rule out.
void IntegrateBody(btRigidBody& body, const btQuaternion& rotation, btScalar dt);

}  // namespace host
