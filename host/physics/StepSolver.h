#pragma once
// The world's constraint solver, and its inner step: one row (a contact, a friction direction
// or a joint axis) against its two bodies, the step Bullet repeats for every row in every
// iteration. Bullet as packaged here is built without its vector versions, so it works one float
// at a time; these do each vector operation on all three axes at once, with the very same float
// operations in the same order, so a step comes out bit for bit as Bullet's own would.

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace host {

// Each returns the row's residual, as Bullet's own do.
// A row whose impulse stays between its lower and upper limit (joints, friction).
btScalar SolveRowWithinLimits(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row);
// A row whose impulse only has a lower limit (a contact pushes, never pulls).
btScalar SolveRowAboveLowerLimit(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row);

// Bullet's solver with the rows above. Bullet picks its own rows again at the start of every
// solve, so they are put back once its set-up is done, before the first iteration. Its pools of
// rows and bodies grow to exactly what a step needs, so a step with more dead limbs than any
// before it allocated and copied them all; they start with room for a crowded level.
class StepSolver final : public btSequentialImpulseConstraintSolver {
public:
    StepSolver();

protected:
    btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                          int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                          const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;
};

}  // namespace host
