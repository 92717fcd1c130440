#pragma once
// The Bullet constraint behind a CharacterJoint: Bullet's cone-twist joint, giving the solver the
// same rows for less work. Most steps a ragdoll's limb is well inside its swing and twist
// limits, and the joint is then only its three rows that hold the two pivots together; Bullet
// still works out the swing and twist as quaternions, twice a step, to find that out. The swing
// is the angle between the two frames' twist axes, and the whole turn's angle follows from the
// trace of the turn's matrix, which with the swing gives the twist: a few dozen multiplications
// and no root. While both are clearly inside their limits the pivot rows are written straight
// away. Past a limit, a cone's swing and twist are worked out once a step, when the solver asks
// how many rows there are, with Bullet's own operations in its order, and its rows are written
// from them when the solver asks for them. Joints that are not plain cones (a hinge, a fixed
// joint, a motor, rates of their own) are left to Bullet whole.

#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>
#include <BulletDynamics/ConstraintSolver/btSolverConstraint.h>

namespace host {

class CharacterJointConstraint final : public btConeTwistConstraint {
public:
    CharacterJointConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA, const btTransform& frameB);
    // Joined to a fixed point in the world.
    CharacterJointConstraint(btRigidBody& a, const btTransform& frameA);

    void getInfo1(btConstraintInfo1* info) override;
    void getInfo2(btConstraintInfo2* info) override;
    void setFrames(const btTransform& frameA, const btTransform& frameB) override;

    // Whether the last rows given to the solver were the pivot rows alone, worked out here.
    bool PivotRowsOnly() const { return pivotRowsOnly; }
    // Whether the last rows past a limit were worked out here rather than by Bullet.
    bool OwnLimitRows() const { return ownLimitRows; }

private:
    struct Limits {
        btScalar swing1 = -1, swing2 = -1, twist = -1, softness = -1, fixThreshold = -1;
        bool operator==(const Limits&) const = default;
    };
    // Where a cone joint stands against its limits this step, as Bullet's angles find it.
    struct LimitState {
        bool swing = false, twist = false;  // past the limit
        btVector3 swingAxis, twistAxis;     // in the world, the way back inside
        btScalar swingCorrection = 0, twistCorrection = 0;
    };

    void Prepare();
    bool WellInsideLimits() const;
    void WorkOutLimits();
    void WritePivotRows(btConstraintInfo2* info) const;
    void WriteLimitRows(btConstraintInfo2* info) const;

    btMatrix3x3 frameTurn;  // frame A's basis times frame B's, transposed
    btVector3 twistAxisA, twistAxisB;  // each frame's twist axis in its body's space
    btQuaternion frameRotationA, frameRotationB;
    Limits limitsSeen;      // the limits the values below were worked out for
    // A swing whose cosine is larger, and a twist whose half angle has a larger squared cosine,
    // are clearly inside their limits. Larger than 1: no shortcut.
    btScalar swingCosine = 2, twistHalfCosine2 = 2;
    bool cone = false;  // both swing spans at or over Bullet's fixing threshold, a twist span set
    bool pivotRowsOnly = false;
    bool ownLimitRows = false;  // this step's rows past a limit are written here
    LimitState state;
};

}  // namespace host
