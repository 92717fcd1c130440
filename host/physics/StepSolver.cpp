#include "host/physics/StepSolver.h"

#include "host/physics/CharacterJointConstraint.h"
#include "host/physics/PhysicsWorldImpl.h"

#include <typeinfo>

namespace host {

namespace {

// Only the three axes are written back: the fourth float is Bullet's, left as it was.
void StoreAxes(btVector3& v, FloatLanes lanes) { std::memcpy(static_cast<void*>(&v), &lanes, 3 * sizeof(float)); }

// x + y + z of four vectors at once, each added from the left as Bullet's dot product adds its
// products: the four turned so that their x, y and z each fill one vector.
FloatLanes SumsOfAxes(FloatLanes a, FloatLanes b, FloatLanes c, FloatLanes d) {
    const FloatLanes xy0 = __builtin_shuffle(a, b, IntLanes{0, 4, 1, 5}), xy1 = __builtin_shuffle(c, d, IntLanes{0, 4, 1, 5});
    const FloatLanes z0 = __builtin_shuffle(a, b, IntLanes{2, 6, 3, 7}), z1 = __builtin_shuffle(c, d, IntLanes{2, 6, 3, 7});
    const FloatLanes x = __builtin_shuffle(xy0, xy1, IntLanes{0, 1, 4, 5});
    const FloatLanes y = __builtin_shuffle(xy0, xy1, IntLanes{2, 3, 6, 7});
    const FloatLanes z = __builtin_shuffle(z0, z1, IntLanes{0, 1, 4, 5});
    return (x + y) + z;
}

// A body's velocity change as rows push it, held in registers while rows on it run.
struct Moving {
    explicit Moving(btSolverBody& b)
        : body(b),
          moves(b.m_originalBody != nullptr),
          linear(LanesOf(b.m_deltaLinearVelocity)),
          angular(LanesOf(b.m_deltaAngularVelocity)),
          invMass(LanesOf(b.m_invMass)),
          linearFactor(LanesOf(b.m_linearFactor)),
          angularFactor(LanesOf(b.m_angularFactor)) {}

    // A body the solver made up for something that does not move (the world) takes no impulse.
    void Push(FloatLanes normal, FloatLanes turn, float impulse) {
        if (!moves) return;
        linear = linear + normal * invMass * impulse * linearFactor;
        angular = angular + turn * (impulse * angularFactor);
    }
    void Store() const {
        if (!moves) return;
        StoreAxes(body.m_deltaLinearVelocity, linear);
        StoreAxes(body.m_deltaAngularVelocity, angular);
    }

    btSolverBody& body;
    bool moves;
    FloatLanes linear, angular, invMass, linearFactor, angularFactor;
};

// `solve` on the velocity changes of a row's two bodies, held in registers, which are stored back
// after it. A row may act twice on one body, which is then held once; two bodies are held apart,
// so that neither has to be read back after the other is pushed.
template <class Solve>
[[gnu::always_inline]] inline auto OnBodies(btSolverBody& first, btSolverBody& second, Solve&& solve) {
    if (&first != &second) {
        Moving a(first), b(second);
        const auto result = solve(a, b);
        a.Store();
        b.Store();
        return result;
    }
    Moving a(first);
    const auto result = solve(a, a);
    a.Store();
    return result;
}

// The row's impulse change, clamped to its limits (its upper one only where the row has it),
// given to both bodies; returns the row's residual, the change as a velocity error, which the
// solver keeps to see whether it may stop early. Bullet works that out in double precision.
// `a` and `b` may be one and the same body.
template <bool UPPER_LIMIT>
[[gnu::always_inline]] inline btScalar SolveRow(Moving& a, Moving& b, const btSolverConstraint& row) {
    const FloatLanes normalA = LanesOf(row.m_contactNormal1), normalB = LanesOf(row.m_contactNormal2);
    float delta = row.m_rhs - row.m_appliedImpulse * row.m_cfm;
    const FloatLanes along = SumsOfAxes(normalA * a.linear, LanesOf(row.m_relpos1CrossNormal) * a.angular,
                                        normalB * b.linear, LanesOf(row.m_relpos2CrossNormal) * b.angular);
    const float velocityA = along[0] + along[1];
    const float velocityB = along[2] + along[3];
    delta -= velocityA * row.m_jacDiagABInv;
    delta -= velocityB * row.m_jacDiagABInv;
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
    a.Push(normalA, LanesOf(row.m_angularComponentA), delta);
    b.Push(normalB, LanesOf(row.m_angularComponentB), delta);
    return static_cast<btScalar>(static_cast<double>(delta) * (1.0 / static_cast<double>(row.m_jacDiagABInv)));
}

template <bool UPPER_LIMIT>
btScalar SolveRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row) {
    return OnBodies(a, b, [&row](Moving& x, Moving& y)
                              __attribute__((always_inline)) { return SolveRow<UPPER_LIMIT>(x, y, row); });
}

}  // namespace

btScalar SolveRowWithinLimits(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row) {
    return SolveRow<true>(a, b, row);
}

btScalar SolveRowAboveLowerLimit(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row) {
    return SolveRow<false>(a, b, row);
}

namespace {

// The matrix times the vector, each axis a dot product of a row as Bullet's own; fourth lane 0.
FloatLanes Times(const btMatrix3x3& m, FloatLanes v) {
    return ZeroFourth(SumsOfAxes(LanesOf(m[0]) * v, LanesOf(m[1]) * v, LanesOf(m[2]) * v, FloatLanes{0, 0, 0, 0}));
}

}  // namespace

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
    // Bullet's other orders of rows and its rolling friction stay its own.
    constexpr int OTHER_ORDERS = SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS;
    rowsAlone = !(info.m_solverMode & OTHER_ORDERS) && m_tmpSolverContactRollingFrictionConstraintPool.size() == 0 &&
                JointsAreRowsAlone(constraints, numConstraints);
    return result;
}

bool StepSolver::JointsAreRowsAlone(btTypedConstraint** constraints, int numConstraints) const {
    for (int i = 0; i < numConstraints; ++i) {
        // Bullet's cone-twist joint keeps its old way of solving switched off for good. The type
        // is final: its type's identity tells it, for much less than a cast that searches.
        const btTypedConstraint& joint = *constraints[i];
        if (typeid(joint) != typeid(CharacterJointConstraint)) return false;
        if (joint.isEnabled() && m_tmpConstraintSizesPool[i].m_numConstraintRows == 0) return false;
    }
    return true;
}

// Bullet's own, but for each body's solver body made here.
void StepSolver::convertBodies(btCollisionObject** bodies, int numBodies, const btContactSolverInfo& info) {
    for (int i = 0; i < numBodies; ++i) bodies[i]->setCompanionId(-1);
    m_tmpSolverBodyPool.reserve(numBodies + 1);
    m_tmpSolverBodyPool.resizeNoInitialize(0);
    const btScalar dt = info.m_timeStep;
    for (int i = 0; i < numBodies; ++i) {
        btRigidBody* body = btRigidBody::upcast(bodies[i]);
        // What does not move shares the world's one fixed body, which Bullet makes.
        const int id = body && (body->getInvMass() || body->isKinematicObject()) ? AddBody(*body, dt)
                                                                                 : getOrInitSolverBody(*bodies[i], dt);
        if (!body || !body->getInvMass()) continue;
        btSolverBody& solverBody = m_tmpSolverBodyPool[id];
        const int flags = body->getFlags();
        if (flags & BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT) {
            const btVector3 gyro = body->computeGyroscopicForceExplicit(info.m_maxGyroscopicForce);
            solverBody.m_externalTorqueImpulse -= gyro * body->getInvInertiaTensorWorld() * dt;
        }
        if (flags & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD)
            solverBody.m_externalTorqueImpulse += body->computeGyroscopicImpulseImplicit_World(dt);
        if (flags & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY)
            solverBody.m_externalTorqueImpulse += body->computeGyroscopicImpulseImplicit_Body(dt);
    }
}

// No velocity change yet; the body's pose, factors, velocities, and what the forces and torques
// on it add over the step, the torque through the body's inverse inertia taken as a row vector
// times the matrix, as Bullet's vector times matrix. The unused fourth floats are zero as Bullet's.
int StepSolver::AddBody(btRigidBody& body, btScalar timeStep) {
    const int id = m_tmpSolverBodyPool.size();
    btSolverBody& s = m_tmpSolverBodyPool.expandNonInitializing();
    const FloatLanes zero{0, 0, 0, 0};
    StoreLanes(s.m_deltaLinearVelocity, zero);
    StoreLanes(s.m_deltaAngularVelocity, zero);
    StoreLanes(s.m_pushVelocity, zero);
    StoreLanes(s.m_turnVelocity, zero);
    s.m_worldTransform = body.getWorldTransform();
    const btScalar inverseMass = body.getInvMass();
    StoreLanes(s.m_invMass, ZeroFourth(FloatLanes{inverseMass, inverseMass, inverseMass, 0} * LanesOf(body.getLinearFactor())));
    s.m_originalBody = &body;
    s.m_angularFactor = body.getAngularFactor();
    s.m_linearFactor = body.getLinearFactor();
    s.m_linearVelocity = body.getLinearVelocity();
    s.m_angularVelocity = body.getAngularVelocity();
    StoreLanes(s.m_externalForceImpulse, ZeroFourth(LanesOf(body.getTotalForce()) * inverseMass * timeStep));
    const btMatrix3x3& inertia = body.getInvInertiaTensorWorld();
    const FloatLanes torque = LanesOf(body.getTotalTorque());
    const FloatLanes turn =
        (LanesOf(inertia[0]) * torque[0] + LanesOf(inertia[1]) * torque[1]) + LanesOf(inertia[2]) * torque[2];
    StoreLanes(s.m_externalTorqueImpulse, ZeroFourth(turn * timeStep));
    body.setCompanionId(id);
    return id;
}

// Bullet's own, but for each joint's rows finished here.
void StepSolver::convertJoints(btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info) {
    for (int i = 0; i < numConstraints; ++i) {
        constraints[i]->buildJacobian();
        constraints[i]->internalSetAppliedImpulse(0);
    }
    int totalRows = 0;
    m_tmpConstraintSizesPool.resizeNoInitialize(numConstraints);
    for (int i = 0; i < numConstraints; ++i) {
        btTypedConstraint::btConstraintInfo1& size = m_tmpConstraintSizesPool[i];
        if (btJointFeedback* feedback = constraints[i]->getJointFeedback()) {
            feedback->m_appliedForceBodyA.setZero();
            feedback->m_appliedTorqueBodyA.setZero();
            feedback->m_appliedForceBodyB.setZero();
            feedback->m_appliedTorqueBodyB.setZero();
        }
        if (constraints[i]->isEnabled()) {
            constraints[i]->getInfo1(&size);
        } else {
            size.m_numConstraintRows = 0;
            size.nub = 0;
        }
        totalRows += size.m_numConstraintRows;
    }
    m_tmpSolverNonContactConstraintPool.resizeNoInitialize(totalRows);
    int row = 0;
    for (int i = 0; i < numConstraints; ++i) {
        const btTypedConstraint::btConstraintInfo1& size = m_tmpConstraintSizesPool[i];
        if (size.m_numConstraintRows) {
            btTypedConstraint& joint = *constraints[i];
            const int bodyA = getOrInitSolverBody(joint.getRigidBodyA(), info.m_timeStep);
            const int bodyB = getOrInitSolverBody(joint.getRigidBodyB(), info.m_timeStep);
            ConvertJoint(&m_tmpSolverNonContactConstraintPool[row], joint, size, bodyA, bodyB, info);
        }
        row += size.m_numConstraintRows;
    }
}

// The joint writes its rows' axes, errors and limits; each row then gets its bodies' response
// to an impulse along it, and the impulse that would meet its target velocity.
void StepSolver::ConvertJoint(btSolverConstraint* rows, btTypedConstraint& joint,
                              const btTypedConstraint::btConstraintInfo1& size, int bodyA, int bodyB,
                              const btContactSolverInfo& info) {
    const btRigidBody& rigidA = joint.getRigidBodyA();
    const btRigidBody& rigidB = joint.getRigidBodyB();
    const btSolverBody& solverA = m_tmpSolverBodyPool[bodyA];
    const btSolverBody& solverB = m_tmpSolverBodyPool[bodyB];
    const int iterations =
        joint.getOverrideNumSolverIterations() > 0 ? joint.getOverrideNumSolverIterations() : info.m_numIterations;
    if (iterations > m_maxOverrideNumSolverIterations) m_maxOverrideNumSolverIterations = iterations;
    for (int j = 0; j < size.m_numConstraintRows; ++j) {
        btSolverConstraint& row = rows[j];
        std::memset(static_cast<void*>(&row), 0, sizeof row);
        row.m_lowerLimit = -SIMD_INFINITY;
        row.m_upperLimit = SIMD_INFINITY;
        row.m_solverBodyIdA = bodyA;
        row.m_solverBodyIdB = bodyB;
        row.m_overrideNumSolverIterations = iterations;
    }

    btTypedConstraint::btConstraintInfo2 info2;
    info2.fps = 1.f / info.m_timeStep;
    info2.erp = info.m_erp;
    info2.m_J1linearAxis = rows->m_contactNormal1;
    info2.m_J1angularAxis = rows->m_relpos1CrossNormal;
    info2.m_J2linearAxis = rows->m_contactNormal2;
    info2.m_J2angularAxis = rows->m_relpos2CrossNormal;
    info2.rowskip = sizeof(btSolverConstraint) / sizeof(btScalar);
    info2.m_constraintError = &rows->m_rhs;
    rows->m_cfm = info.m_globalCfm;
    info2.m_damping = info.m_damping;
    info2.cfm = &rows->m_cfm;
    info2.m_lowerLimit = &rows->m_lowerLimit;
    info2.m_upperLimit = &rows->m_upperLimit;
    info2.m_numIterations = info.m_numIterations;
    joint.getInfo2(&info2);

    const btScalar breaking = joint.getBreakingImpulseThreshold();
    const FloatLanes none{0, 0, 0, 0};
    const FloatLanes pushA = solverA.m_originalBody ? LanesOf(solverA.m_externalForceImpulse) : none;
    const FloatLanes turnA = solverA.m_originalBody ? LanesOf(solverA.m_externalTorqueImpulse) : none;
    const FloatLanes pushB = solverB.m_originalBody ? LanesOf(solverB.m_externalForceImpulse) : none;
    const FloatLanes turnB = solverB.m_originalBody ? LanesOf(solverB.m_externalTorqueImpulse) : none;
    const FloatLanes velocityA = LanesOf(rigidA.getLinearVelocity()) + pushA;
    const FloatLanes spinA = LanesOf(rigidA.getAngularVelocity()) + turnA;
    const FloatLanes velocityB = LanesOf(rigidB.getLinearVelocity()) + pushB;
    const FloatLanes spinB = LanesOf(rigidB.getAngularVelocity()) + turnB;
    for (int j = 0; j < size.m_numConstraintRows; ++j) {
        btSolverConstraint& row = rows[j];
        if (row.m_upperLimit >= breaking) row.m_upperLimit = breaking;
        if (row.m_lowerLimit <= -breaking) row.m_lowerLimit = -breaking;
        row.m_originalContactPoint = &joint;

        const FloatLanes normalA = LanesOf(row.m_contactNormal1), normalB = LanesOf(row.m_contactNormal2);
        const FloatLanes axisA = LanesOf(row.m_relpos1CrossNormal), axisB = LanesOf(row.m_relpos2CrossNormal);
        const FloatLanes angularA = Times(rigidA.getInvInertiaTensorWorld(), axisA);
        const FloatLanes angularB = Times(rigidB.getInvInertiaTensorWorld(), axisB);
        StoreLanes(row.m_angularComponentA, ZeroFourth(angularA * LanesOf(rigidA.getAngularFactor())));
        StoreLanes(row.m_angularComponentB, ZeroFourth(angularB * LanesOf(rigidB.getAngularFactor())));

        const FloatLanes masses = SumsOfAxes(normalA * rigidA.getInvMass() * normalA, angularA * axisA,
                                             normalB * rigidB.getInvMass() * normalB, angularB * axisB);
        const btScalar sum = ((masses[0] + masses[1]) + masses[2]) + masses[3];
        row.m_jacDiagABInv = btFabs(sum) > SIMD_EPSILON ? btScalar(1) / sum : btScalar(0);

        const FloatLanes along =
            SumsOfAxes(normalA * velocityA, axisA * spinA, normalB * velocityB, axisB * spinB);
        const btScalar relative = (along[0] + along[1]) + (along[2] + along[3]);
        const btScalar velocityError = btScalar(0) - relative * info2.m_damping;
        const btScalar positionImpulse = row.m_rhs * row.m_jacDiagABInv;
        const btScalar velocityImpulse = velocityError * row.m_jacDiagABInv;
        row.m_rhs = positionImpulse + velocityImpulse;
        row.m_appliedImpulse = 0;
    }
}

// Bullet's iteration: the joint rows, then (up to the world's count of iterations) the contacts
// and their friction, keeping the largest squared residual.
btScalar StepSolver::solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                          btPersistentManifold** manifolds, int numManifolds,
                                          btTypedConstraint** constraints, int numConstraints,
                                          const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
    if (!rowsAlone)
        return btSequentialImpulseConstraintSolver::solveSingleIteration(
            iteration, bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
    btScalar largest = 0;
    auto keep = [&largest](btScalar residual) {
        const btScalar squared = residual * residual;
        largest = largest > squared ? largest : squared;
    };
    btSolverBody* solverBodies = m_tmpSolverBodyPool.size() ? &m_tmpSolverBodyPool[0] : nullptr;
    // A joint's rows come one after another on the same two bodies, which stay in registers
    // until the rows move on to other bodies.
    const int jointRows = m_tmpSolverNonContactConstraintPool.size();
    for (int j = 0; j < jointRows;) {
        const btSolverConstraint& first = m_tmpSolverNonContactConstraintPool[m_orderNonContactConstraintPool[j]];
        const int idA = first.m_solverBodyIdA, idB = first.m_solverBodyIdB;
        j = OnBodies(solverBodies[idA], solverBodies[idB], [&](Moving& a, Moving& b) __attribute__((always_inline)) {
            int k = j;
            for (; k < jointRows; ++k) {
                const btSolverConstraint& row = m_tmpSolverNonContactConstraintPool[m_orderNonContactConstraintPool[k]];
                if (row.m_solverBodyIdA != idA || row.m_solverBodyIdB != idB) break;
                if (iteration < row.m_overrideNumSolverIterations) keep(SolveRow<true>(a, b, row));
            }
            return k;
        });
    }
    if (iteration >= info.m_numIterations) return largest;
    const int contacts = m_tmpSolverContactConstraintPool.size();
    for (int j = 0; j < contacts; ++j) {
        const btSolverConstraint& row = m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[j]];
        keep(SolveRow<false>(solverBodies[row.m_solverBodyIdA], solverBodies[row.m_solverBodyIdB], row));
    }
    const int frictions = m_tmpSolverContactFrictionConstraintPool.size();
    for (int j = 0; j < frictions; ++j) {
        btSolverConstraint& row = m_tmpSolverContactFrictionConstraintPool[m_orderFrictionConstraintPool[j]];
        const btScalar pressing = m_tmpSolverContactConstraintPool[row.m_frictionIndex].m_appliedImpulse;
        if (!(pressing > btScalar(0))) continue;
        row.m_lowerLimit = -(row.m_friction * pressing);
        row.m_upperLimit = row.m_friction * pressing;
        keep(SolveRow<true>(solverBodies[row.m_solverBodyIdA], solverBodies[row.m_solverBodyIdB], row));
    }
    return largest;
}

}  // namespace host
