#pragma once
// The Bullet constraint behind a CharacterJoint: Bullet's cone-twist joint, giving the solver the
// same rows for less work. Most steps a ragdoll's limb is well inside its swing and twist
// limits, and the joint is then only its three rows that hold the two pivots together; Bullet
// still works out the swing and twist as quaternions, twice a step, to find that out. The swing
// is the angle between the two frames' twist axes, and the whole turn's angle follows from the
// trace of the turn's matrix, which with the swing gives the twist: a few dozen multiplications
// and no root. While both are clearly inside their limits the pivot rows are written straight
// away. Past a limit, Bullet's own rows are worked out once, when the solver asks how many
// there are, at the step rate of the step before, and copied when the solver asks for them at
// that same rate.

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

private:
    struct Limits {
        btScalar swing1 = -1, swing2 = -1, twist = -1, softness = -1, fixThreshold = -1;
        bool operator==(const Limits&) const = default;
    };
    // Bullet's rows for a limb past a limit, laid out as the solver's own rows are.
    struct LimitRows {
        static constexpr int MOST = 6;
        btSolverConstraint rows[MOST];
        int count = 0;
        btScalar fps = 0, erp = 0;  // the rate they were worked out for
        bool ready = false;
    };

    void Prepare();
    bool WellInsideLimits() const;
    void WritePivotRows(btConstraintInfo2* info) const;
    void WorkOutLimitRows();
    void CopyLimitRows(btConstraintInfo2* info) const;

    btMatrix3x3 frameTurn;  // frame A's basis times frame B's, transposed
    btVector3 twistAxisA, twistAxisB;  // each frame's twist axis in its body's space
    Limits limitsSeen;      // the limits the two bounds below were worked out for
    // A swing whose cosine is larger, and a twist whose half angle has a larger squared cosine,
    // are clearly inside their limits. Larger than 1: no shortcut.
    btScalar swingCosine = 2, twistHalfCosine2 = 2;
    bool pivotRowsOnly = false;
    btScalar lastFps = 0, lastErp = 0;  // the rate of the last step the solver asked rows for
    LimitRows limitRows;
};

}  // namespace host
