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
//
// The solver's bodies are made on vectors too, and a joint's rows finished (their masses, their
// target) on them; where every
// joint is a ragdoll joint that Bullet has nothing more to do for between rows, an iteration
// runs the rows in line instead of calling out for each one and then visiting every joint again.
class StepSolver final : public btSequentialImpulseConstraintSolver {
public:
    StepSolver();

    // Whether the last solve ran its iterations in line.
    bool SolvedRowsInLine() const { return rowsAlone; }

protected:
    btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                          int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                          const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;
    void convertBodies(btCollisionObject** bodies, int numBodies, const btContactSolverInfo& info) override;
    void convertJoints(btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info) override;
    btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                  btPersistentManifold** manifolds, int numManifolds, btTypedConstraint** constraints,
                                  int numConstraints, const btContactSolverInfo& info,
                                  btIDebugDraw* debugDrawer) override;

private:
    // A solver body for a moving or kinematic body, as Bullet's own set-up makes it; its index.
    int AddBody(btRigidBody& body, btScalar timeStep);
    void ConvertJoint(btSolverConstraint* rows, btTypedConstraint& joint, const btTypedConstraint::btConstraintInfo1& size,
                      int bodyA, int bodyB, const btContactSolverInfo& info);
    // Whether this solve's joints need nothing from Bullet between rows: all ragdoll joints
    // solved by rows alone, each with rows, so every body they touch is already in the pool.
    bool JointsAreRowsAlone(btTypedConstraint** constraints, int numConstraints) const;

    bool rowsAlone = false;  // this solve's iterations run in line
};

}  // namespace host
