#include "host/physics/StepSolver.h"

#include "host/physics/PhysicsWorldImpl.h"

namespace host {

namespace {

// Only the three axes are written back: the fourth float is Bullet's, left as it was.
void StoreAxes(btVector3& v, FloatLanes lanes) { std::memcpy(static_cast<void*>(&v), &lanes, 3 * sizeof(float)); }

// x * x' + y * y' + z * z', added from the left as Bullet's dot product does.
float Dot(FloatLanes a, FloatLanes b) {
    const FloatLanes p = a * b;
    return (p[0] + p[1]) + p[2];
}

// The impulse change that would bring the row's relative velocity to its target.
float UnclampedDelta(const btSolverBody& a, const btSolverBody& b, const btSolverConstraint& row) {
    float delta = row.m_rhs - row.m_appliedImpulse * row.m_cfm;
    const float velocityA = Dot(LanesOf(row.m_contactNormal1), LanesOf(a.m_deltaLinearVelocity)) +
                            Dot(LanesOf(row.m_relpos1CrossNormal), LanesOf(a.m_deltaAngularVelocity));
    const float velocityB = Dot(LanesOf(row.m_contactNormal2), LanesOf(b.m_deltaLinearVelocity)) +
                            Dot(LanesOf(row.m_relpos2CrossNormal), LanesOf(b.m_deltaAngularVelocity));
    delta -= velocityA * row.m_jacDiagABInv;
    delta -= velocityB * row.m_jacDiagABInv;
    return delta;
}

// A body the solver made up for something that does not move (the world) takes no impulse.
void Push(btSolverBody& body, const btVector3& normal, const btVector3& angular, float impulse) {
    if (!body.m_originalBody) return;
    const FloatLanes linear = LanesOf(normal) * LanesOf(body.m_invMass) * impulse * LanesOf(body.m_linearFactor);
    const FloatLanes turn = LanesOf(angular) * (impulse * LanesOf(body.m_angularFactor));
    StoreAxes(body.m_deltaLinearVelocity, LanesOf(body.m_deltaLinearVelocity) + linear);
    StoreAxes(body.m_deltaAngularVelocity, LanesOf(body.m_deltaAngularVelocity) + turn);
}

// Pushes both bodies by `impulse` and returns the row's residual: the impulse change as a
// velocity error, which the solver sums to see whether it may stop early. Bullet works it out
// in double precision.
btScalar PushBoth(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row, float impulse) {
    Push(a, row.m_contactNormal1, row.m_angularComponentA, impulse);
    Push(b, row.m_contactNormal2, row.m_angularComponentB, impulse);
    return static_cast<btScalar>(static_cast<double>(impulse) * (1.0 / static_cast<double>(row.m_jacDiagABInv)));
}

}  // namespace

namespace {

// The row's impulse clamped to its limits, its upper one only where the row has it.
template <bool UPPER_LIMIT>
btScalar SolveRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row) {
    float delta = UnclampedDelta(a, b, row);
    const float sum = row.m_appliedImpulse + delta;
    if (sum < row.m_lowerLimit) {
        delta = row.m_lowerLimit - row.m_appliedImpulse;
        row.m_appliedImpulse = row.m_lowerLimit;
    } else if (UPPER_LIMIT && sum > row.m_upperLimit) {
        delta = row.m_upperLimit - row.m_appliedImpulse;
        row.m_appliedImpulse = row.m_upperLimit;
    } else {
        row.m_appliedImpulse = sum;
    }
    return PushBoth(a, b, row, delta);
}

}  // namespace

btScalar SolveRowWithinLimits(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row) {
    return SolveRow<true>(a, b, row);
}

btScalar SolveRowAboveLowerLimit(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row) {
    return SolveRow<false>(a, b, row);
}

StepSolver::StepSolver() {
    constexpr int BODIES = 256, JOINT_ROWS = 512, CONTACTS = 256;
    m_tmpSolverBodyPool.reserve(BODIES);
    m_tmpSolverNonContactConstraintPool.reserve(JOINT_ROWS);
    m_orderNonContactConstraintPool.reserve(JOINT_ROWS);
    m_tmpConstraintSizesPool.reserve(JOINT_ROWS / 3);
    m_tmpSolverContactConstraintPool.reserve(CONTACTS);
    m_orderTmpConstraintPool.reserve(CONTACTS);
    m_tmpSolverContactFrictionConstraintPool.reserve(2 * CONTACTS);
    m_orderFrictionConstraintPool.reserve(2 * CONTACTS);
}

btScalar StepSolver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                                     btPersistentManifold** manifolds, int numManifolds,
                                                     btTypedConstraint** constraints, int numConstraints,
                                                     const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
    const btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
    m_resolveSingleConstraintRowGeneric = &SolveRowWithinLimits;
    m_resolveSingleConstraintRowLowerLimit = &SolveRowAboveLowerLimit;
    return result;
}

}  // namespace host
