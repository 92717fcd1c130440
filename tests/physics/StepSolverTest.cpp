// The solver's rows done our way must be bit for bit Bullet's own: the same impulses,
// velocities and residuals from the same rows.

#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "host/physics/StepSolver.h"

namespace {

bool SameBits(const btVector3& a, const btVector3& b) { return std::memcmp(&a, &b, 3 * sizeof(btScalar)) == 0; }

class RowCase {
public:
    explicit RowCase(unsigned seed) : random(seed) {
        for (btSolverBody* b : {&a, &b}) {
            std::memset(static_cast<void*>(b), 0, sizeof(btSolverBody));
            b->m_deltaLinearVelocity = Vector();
            b->m_deltaAngularVelocity = Vector();
            b->m_invMass = btVector3(1, 1, 1) * Between(0.1f, 3);
            b->m_linearFactor = btVector3(1, 1, 1);
            b->m_angularFactor = btVector3(1, 1, 1);
            b->m_originalBody = &body;
        }
        std::memset(static_cast<void*>(&row), 0, sizeof row);
        row.m_contactNormal1 = Vector().normalized();
        row.m_contactNormal2 = -row.m_contactNormal1;
        row.m_relpos1CrossNormal = Vector();
        row.m_relpos2CrossNormal = Vector();
        row.m_angularComponentA = Vector();
        row.m_angularComponentB = Vector();
        row.m_jacDiagABInv = Between(0.05f, 2);
        row.m_rhs = Between(-5, 5);
        row.m_cfm = Between(0, 0.1f);
        row.m_appliedImpulse = Between(-2, 2);
        row.m_lowerLimit = -SIMD_INFINITY;
        row.m_upperLimit = SIMD_INFINITY;
    }

    float Between(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); }
    btVector3 Vector() { return {Between(-3, 3), Between(-3, 3), Between(-3, 3)}; }

    std::mt19937 random;
    btRigidBody body{0, nullptr, nullptr};
    btSolverBody a, b;
    btSolverConstraint row;
};

struct RowVariant {
    std::string name;
    void (*shape)(RowCase&);
};

const RowVariant ROW_VARIANTS[] = {
    {"free", [](RowCase&) {}},
    {"tight limits", [](RowCase& c) { c.row.m_lowerLimit = -0.01f; c.row.m_upperLimit = 0.01f; }},
    {"pushes only", [](RowCase& c) { c.row.m_lowerLimit = 0; }},
    {"against the world", [](RowCase& c) { c.b.m_originalBody = nullptr; }},
    {"locked axes", [](RowCase& c) {
         c.a.m_linearFactor = btVector3(1, 0, 1);
         c.b.m_angularFactor = btVector3(0, 0.5f, 1);
     }},
};

using RowSolver = btScalar (*)(btSolverBody&, btSolverBody&, const btSolverConstraint&);

void ExpectSameAsBullet(RowSolver ours, RowSolver bullets, const char* which) {
    for (const RowVariant& variant : ROW_VARIANTS) {
        int clamped = 0;
        for (unsigned seed = 1; seed <= 300; ++seed) {
            RowCase mine(seed), theirs(seed);
            variant.shape(mine);
            variant.shape(theirs);
            const btScalar got = ours(mine.a, mine.b, mine.row);
            const btScalar want = bullets(theirs.a, theirs.b, theirs.row);
            const std::string where = std::string(which) + " " + variant.name + " seed " + std::to_string(seed);
            ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << where << ": " << got << " against " << want << " applied " << mine.row.m_appliedImpulse << " " << theirs.row.m_appliedImpulse;
            ASSERT_EQ(std::memcmp(&mine.row.m_appliedImpulse, &theirs.row.m_appliedImpulse, sizeof(btScalar)), 0) << where;
            for (auto [m, t] : {std::pair{&mine.a, &theirs.a}, std::pair{&mine.b, &theirs.b}}) {
                ASSERT_TRUE(SameBits(m->m_deltaLinearVelocity, t->m_deltaLinearVelocity)) << where;
                ASSERT_TRUE(SameBits(m->m_deltaAngularVelocity, t->m_deltaAngularVelocity)) << where;
            }
            clamped += mine.row.m_appliedImpulse == mine.row.m_lowerLimit || mine.row.m_appliedImpulse == mine.row.m_upperLimit;
        }
        if (variant.name == "tight limits") {
            EXPECT_GT(clamped, 100) << which << ": the limits were meant to be met";
        }
    }
}

TEST(StepSolver, EveryRowComesOutAsBulletsOwn) {
    btSequentialImpulseConstraintSolver bullet;
    ExpectSameAsBullet(&host::SolveRowWithinLimits, bullet.getScalarConstraintRowSolverGeneric(), "within limits");
    ExpectSameAsBullet(&host::SolveRowAboveLowerLimit, bullet.getScalarConstraintRowSolverLowerLimit(), "lower limit");
}

// Bullet picks its own rows again at the start of every solve; the world's solver must still
// run ours in the iterations that follow.
TEST(StepSolver, TheSolverStillUsesThemAfterItsSetUp) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    host::StepSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    btSphereShape shape(0.2f);
    btRigidBody a(1, nullptr, &shape, btVector3(0.1f, 0.1f, 0.1f)), b(1, nullptr, &shape, btVector3(0.1f, 0.1f, 0.1f));
    b.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -1, 0)));
    world.addRigidBody(&a);
    world.addRigidBody(&b);
    btPoint2PointConstraint joint(a, b, btVector3(0, -0.5f, 0), btVector3(0, 0.5f, 0));
    world.addConstraint(&joint, true);
    world.stepSimulation(0.02f, 0, 0.02f);
    EXPECT_EQ(solver.getActiveConstraintRowSolverGeneric(), &host::SolveRowWithinLimits);
    EXPECT_EQ(solver.getActiveConstraintRowSolverLowerLimit(), &host::SolveRowAboveLowerLimit);
    world.removeConstraint(&joint);
    world.removeRigidBody(&b);
    world.removeRigidBody(&a);
}

}  // namespace
