// The solver's rows done our way must be bit for bit Bullet's own: the same impulses,
// velocities and residuals from the same rows.

#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "host/physics/CharacterJointConstraint.h"
#include "host/physics/StepSolver.h"

namespace {

// Compares the host's constraint solving with Bullet's own by running identical input through both
// and requiring equal bits, so a rounding difference or a flipped sign of zero counts as a
// failure. It works at three levels: single rows built from seeded random numbers, a small world
// that checks which row functions are in use after a step, and two whole ragdoll worlds advanced
// side by side. The last two drive Bullet through the same world calls, with the solver as the
// part that differs. Because equal results prove little if nothing interesting happened, the tests
// also require that limits were hit, contacts arose and the in-line path ran.
bool SameBits(const btVector3& a, const btVector3& b) { return std::memcmp(&a, &b, 3 * sizeof(btScalar)) == 0; }

// One random row with its two bodies, fully determined by the seed: two cases built from the same
// seed hold the same numbers, so one can go to each solver. That holds only while the draws happen
// in a fixed order. The values need not describe a possible physical state, since only equality of
// results matters.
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
            // The bodies point into this same object, so a copied case would still refer to the
            // body of the one it was copied from. Being non-null is what matters here: Bullet
            // treats a solver body without an original body as fixed.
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
        // Bullet's SIMD_INFINITY is a huge finite number, so by default the limits never bind; the
        // variants below narrow them.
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

// Each shape changes a finished case after all random draws, so a seed gives the same base numbers
// in every variant. Starting impulses lie between -2 and 2, so a case may begin outside its
// limits. With a lower limit of 0, an applied impulse of -1 and a step of 0.4, the sum -0.6 is
// clamped to 0 and the step really applied becomes 1.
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

// Runs both functions on twin cases, because a call changes the bodies and the row in place. A
// failed ASSERT leaves only this helper, so the calling test still goes on to its next comparison.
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
            // Bullet declares the applied impulse mutable, which is how it can change through a
            // const row. It may also be stored in a wider SIMD type, so only its first scalar is
            // compared.
            ASSERT_EQ(std::memcmp(&mine.row.m_appliedImpulse, &theirs.row.m_appliedImpulse, sizeof(btScalar)), 0) << where;
            for (auto [m, t] : {std::pair{&mine.a, &theirs.a}, std::pair{&mine.b, &theirs.b}}) {
                ASSERT_TRUE(SameBits(m->m_deltaLinearVelocity, t->m_deltaLinearVelocity)) << where;
                ASSERT_TRUE(SameBits(m->m_deltaAngularVelocity, t->m_deltaAngularVelocity)) << where;
            }
            // Exact equality works because clamping stores the limit itself rather than a computed
            // value near it.
            clamped += mine.row.m_appliedImpulse == mine.row.m_lowerLimit || mine.row.m_appliedImpulse == mine.row.m_upperLimit;
        }
        if (variant.name == "tight limits") {
            EXPECT_GT(clamped, 100) << which << ": the limits were meant to be met";
        }
    }
}

TEST(StepSolver, EveryRowComesOutAsBulletsOwn) {
    btSequentialImpulseConstraintSolver bullet;
    // Bullet's scalar versions serve as the reference here, not its SSE ones, whose operations may
    // round differently.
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
    // The pivots meet at (0, -0.5, 0), halfway between the spheres. These are too far apart to
    // touch, so the joint is what gives the solver rows to work on.
    btPoint2PointConstraint joint(a, b, btVector3(0, -0.5f, 0), btVector3(0, 0.5f, 0));
    world.addConstraint(&joint, true);
    // Zero substeps makes Bullet take a single step of the whole 0.02 s, without splitting or
    // saving up time.
    world.stepSimulation(0.02f, 0, 0.02f);
    EXPECT_EQ(solver.getActiveConstraintRowSolverGeneric(), &host::SolveRowWithinLimits);
    EXPECT_EQ(solver.getActiveConstraintRowSolverLowerLimit(), &host::SolveRowAboveLowerLimit);
    // The world holds plain pointers and, being declared earlier, outlives the joint and bodies,
    // so they must be taken out before they are destroyed.
    world.removeConstraint(&joint);
    world.removeRigidBody(&b);
    world.removeRigidBody(&a);
}

// Ragdoll chains on a floor, on a shaken kinematic holder and on a fixed point in the world:
// limbs at and past their limits, contacts with friction, bodies of every kind at a joint's end,
// limbs turned by torques, limbs with and without Bullet's gyroscopic term, and a limb held to
// some axes more than others.
class RagdollWorld {
public:
    explicit RagdollWorld(std::unique_ptr<btSequentialImpulseConstraintSolver> s)
        : solver(std::move(s)), world(&dispatcher, &broadphase, solver.get(), &config) {
        world.getSolverInfo().m_numIterations = 4;
        world.getSolverInfo().m_erp = 0.6f;
        floor = Add(0, &floorShape, {0, -0.5f, 0});
        holder = Add(0, &limbShape, {-3, 4, 0});
        holder->setCollisionFlags(holder->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Adding a body of mass zero puts it to sleep, and Bullet derives a kinematic body's
        // velocity from its movement only while it is awake. Without this the joints would not
        // feel the holder's speed.
        holder->setActivationState(DISABLE_DEACTIVATION);
        // The top selects how a chain hangs: the holder means a joint to it, null a joint to a
        // fixed point, and the floor is only a marker for a loose chain whose first limb has no
        // joint.
        const struct {
            btRigidBody* top;  // null: the first limb hangs from a fixed point
            btVector3 start, velocity, spin;
            btScalar swing, twist;
        } chains[] = {{holder, {-3, 3.4f, 0}, {2, 0, 0}, {0, 0, 3}, 0.7f, 0.35f},
                      {nullptr, {0, 3.5f, 0}, {0, 0, 4}, {5, 0, 0}, 0.5f, 0.3f},
                      {floor, {3, 1.2f, 0}, {0, 3, 1}, {1, 2, 8}, 0.15f, 0.05f},
                      {floor, {5, 2.5f, 1}, {-1, 0, 0}, {0, 9, 0}, 0.6f, 0.2f}};
        for (const auto& c : chains) {
            btRigidBody* previous = c.top == floor ? nullptr : c.top;
            // Compares addresses to single out the second chain, so the loop must take its entries
            // by reference.
            const bool gyroscopic = &c != &chains[1];
            for (int i = 0; i < 4; ++i) {
                // A limb is 0.4 + 2 * 0.15 = 0.7 long, so neighbours sit end to end. In the second
                // chain the centres are at 3.5 and 2.8, and the pivot 0.35 above the lower one is
                // at 3.15, the bottom of the upper.
                const btVector3 at = c.start - btVector3(0, 0.7f * btScalar(i), 0);
                btRigidBody* limb = Add(1 + 0.3f * btScalar(i), &limbShape, at);
                limb->setLinearVelocity(c.velocity * btScalar(i + 1) * 0.5f);
                limb->setAngularVelocity(c.spin);
                if (!gyroscopic) limb->setFlags(limb->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
                if (i == 2) {
                    limb->setLinearFactor(btVector3(1, 0.5f, 1));
                    limb->setAngularFactor(btVector3(0.25f, 1, 0.5f));
                }
                if (i % 2) twisted.push_back(limb);
                // A quarter turn about z lays the joint frame's x axis along the limb's y axis,
                // the long axis of a Bullet capsule.
                const btTransform frame(btQuaternion(btVector3(0, 0, 1), SIMD_HALF_PI), btVector3(0, 0.35f, 0));
                std::unique_ptr<host::CharacterJointConstraint> joint;
                if (previous) {
                    // Expresses the same world frame in the other body's space, so the two frames
                    // coincide and the joint starts without error.
                    const btTransform other = previous->getWorldTransform().inverse() * (limb->getWorldTransform() * frame);
                    joint = std::make_unique<host::CharacterJointConstraint>(*limb, *previous, frame, other);
                } else if (c.top != floor) {
                    joint = std::make_unique<host::CharacterJointConstraint>(*limb, frame);
                }
                if (joint) {
                    joint->setLimit(c.swing, c.swing * 0.8f, c.twist);
                    world.addConstraint(joint.get(), true);
                    joints.push_back(std::move(joint));
                }
                previous = limb;
            }
        }
    }
    // Constraints go first because they refer to the bodies; both must leave the world before the
    // vectors free them.
    ~RagdollWorld() {
        for (auto& j : joints) world.removeConstraint(j.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }

    void Step(int i) {
        const btScalar t = 0.02f * btScalar(i);
        // At step 0 this already moves the holder from z = 0 to cos(0) = 1, so its chain is jerked
        // from the start.
        holder->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(-3 + 2 * std::sin(3 * t), 4, std::cos(5 * t))));
        // Forces are cleared after every step.
        for (btRigidBody* limb : twisted) limb->applyTorque(btVector3(std::sin(7 * t), 2 * std::cos(3 * t), 1.5f));
        world.stepSimulation(0.02f, 0, 0.02f);
    }

    // The order of these members matters: the world is built from the four before it, and the
    // shapes must outlive the bodies that use them.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    btDiscreteDynamicsWorld world;
    btBoxShape floorShape{btVector3(20, 0.5f, 20)};
    btCapsuleShape limbShape{0.15f, 0.4f};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<host::CharacterJointConstraint>> joints;
    std::vector<btRigidBody*> twisted;  // turned by a torque every step
    btRigidBody* floor = nullptr;
    btRigidBody* holder = nullptr;

private:
    // The vector owns the body and the world only borrows it. Returned pointers stay valid as the
    // vector grows, since the bodies themselves do not move. Mass zero keeps zero inertia, which
    // makes the body static.
    btRigidBody* Add(btScalar mass, btCollisionShape* shape, const btVector3& at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        auto body = std::make_unique<btRigidBody>(mass, nullptr, shape, inertia);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        world.addRigidBody(body.get());
        bodies.push_back(std::move(body));
        return bodies.back().get();
    }
};

// Compares the basis row by row, because Bullet vectors carry a fourth, unused component that must
// not decide the result.
bool SameBits(const btTransform& a, const btTransform& b) {
    return SameBits(a.getOrigin(), b.getOrigin()) && SameBits(a.getBasis()[0], b.getBasis()[0]) &&
           SameBits(a.getBasis()[1], b.getBasis()[1]) && SameBits(a.getBasis()[2], b.getBasis()[2]);
}

// The joints' rows finished on vectors and the iterations run in line must come out as
// Bullet's own solver's, to the bit, step after step.
TEST(StepSolver, RagdollsStepAsUnderBulletsOwnSolver) {
    auto owned = std::make_unique<host::StepSolver>();
    // Taken before ownership moves into the world; the solver stays at the same address and lives
    // as long as that world.
    const host::StepSolver& ours = *owned;
    RagdollWorld mine{std::move(owned)};
    RagdollWorld theirs{std::make_unique<btSequentialImpulseConstraintSolver>()};
    bool touched = false, pastLimits = false, inLine = false;
    for (int i = 0; i < 150; ++i) {
        mine.Step(i);
        theirs.Step(i);
        inLine = inLine || ours.SolvedRowsInLine();
        for (int m = 0; m < mine.dispatcher.getNumManifolds(); ++m)
            touched = touched || mine.dispatcher.getManifoldByIndexInternal(m)->getNumContacts() > 0;
        for (const auto& j : mine.joints) pastLimits = pastLimits || !j->PivotRowsOnly();
        // Both worlds add their bodies in the same order, so an index names the same body in each:
        // 0 is the floor, 1 the holder and 2 to 17 the limbs. Checking after each step names the
        // first one that differs, before the error spreads.
        for (std::size_t b = 0; b < mine.bodies.size(); ++b) {
            const btRigidBody& m = *mine.bodies[b];
            const btRigidBody& t = *theirs.bodies[b];
            ASSERT_TRUE(SameBits(m.getWorldTransform(), t.getWorldTransform())) << "body " << b << " step " << i;
            ASSERT_TRUE(SameBits(m.getLinearVelocity(), t.getLinearVelocity())) << "body " << b << " step " << i;
            ASSERT_TRUE(SameBits(m.getAngularVelocity(), t.getAngularVelocity())) << "body " << b << " step " << i;
        }
    }
    EXPECT_TRUE(touched) << "no limb reached the floor";
    EXPECT_TRUE(pastLimits) << "no joint went past a limit";
    EXPECT_TRUE(inLine) << "the rows were never run in line";
}

}  // namespace
