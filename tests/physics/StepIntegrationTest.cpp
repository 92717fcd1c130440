// A step's integration done our way must leave every body bit for bit as Bullet's own: the same
// pose, the same pose and velocities kept to interpolate from, the same world inverse inertia.

#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "host/physics/PhysicsWorldImpl.h"
#include "host/physics/StepIntegration.h"

namespace {

using host::IntegrateBody;
using host::PhysicsEntry;
using host::StepWorld;

// What integration writes into a body, to compare as bytes.
struct Integrated {
    btTransform pose, interpolated;
    btVector3 linear, angular;  // the velocities kept to interpolate from
    btMatrix3x3 inverseInertia;
    btScalar hitFraction;
    int revision;

    explicit Integrated(const btRigidBody& b)
        : pose(b.getWorldTransform()),
          interpolated(b.getInterpolationWorldTransform()),
          linear(b.getInterpolationLinearVelocity()),
          angular(b.getInterpolationAngularVelocity()),
          inverseInertia(b.getInvInertiaTensorWorld()),
          hitFraction(b.getHitFraction()),
          revision(b.getUpdateRevisionInternal()) {}
};

template <typename T>
bool SameBytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Empty when the two are the same to the bit, else which parts differ.
std::string Differences(const Integrated& ours, const Integrated& bullets) {
    std::string d;
    if (!SameBytes(ours.pose.getBasis(), bullets.pose.getBasis())) d += " rotation";
    if (!SameBytes(ours.pose.getOrigin(), bullets.pose.getOrigin())) d += " origin";
    if (!SameBytes(ours.interpolated, bullets.interpolated)) d += " interpolated-pose";
    if (!SameBytes(ours.linear, bullets.linear) || !SameBytes(ours.angular, bullets.angular)) d += " velocities";
    if (!SameBytes(ours.inverseInertia, bullets.inverseInertia)) d += " inverse-inertia";
    if (ours.hitFraction != bullets.hitFraction) d += " hit-fraction";
    if (ours.revision != bullets.revision) d += " revision";
    return d;
}

// How fast a body spins: radians per second, or per step where the step's length matters.
struct Spin {
    const char* name;
    float low, high;
    bool perStep;
};
const Spin SPINS[] = {
    {"at rest", 0, 0, false},
    {"too slow to measure", 1e-5f, 3.4e-4f, false},  // its square is below Bullet's epsilon
    {"slow enough for the series", 3.5e-4f, 9.9e-4f, false},
    {"turning", 1e-3f, 0.78f, true},
    {"past an eighth of a turn per step", 0.8f, 40, true},
};

// Inverse inertia along the body's axes: how mass sits in it.
struct Build {
    const char* name;
    btVector3 inertia;
};
const Build BUILDS[] = {
    {"ball", {0.4f, 0.4f, 0.4f}},
    {"limb", {0.9f, 0.9f, 0.05f}},
    {"plate", {0.02f, 1.5f, 1.5f}},
    {"turning about one axis only", {0, 0.7f, 0}},  // zero inertia: Bullet keeps it unturnable
    {"lopsided", {0.013f, 2.7f, 0.31f}},
};

class Bodies {
public:
    explicit Bodies(unsigned seed) : random(seed) {}

    float Between(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); }
    btVector3 Vector(float size) { return {Between(-size, size), Between(-size, size), Between(-size, size)}; }
    btVector3 Direction() {
        btVector3 v;
        do v = Vector(1); while (v.length2() < 1e-2f || v.length2() > 1);
        return v.normalized();
    }
    btQuaternion Rotation() { return btQuaternion(Direction(), Between(-SIMD_PI, SIMD_PI)); }

    // A body of the build, somewhere, moving and spinning as told, its step's state made.
    std::unique_ptr<btRigidBody> Make(const Build& build, const Spin& spin, float dt) {
        auto body = std::make_unique<btRigidBody>(Between(0.2f, 20), nullptr, &shape, build.inertia);
        body->setWorldTransform(btTransform(Rotation(), Vector(100)));
        body->setInterpolationWorldTransform(btTransform(Rotation(), Vector(100)));
        body->setLinearVelocity(Vector(50));
        const float speed = spin.high > 0 ? Between(spin.low, spin.high) / (spin.perStep ? dt : 1) : 0;
        body->setAngularVelocity(Direction() * speed);
        body->setAngularFactor(btVector3(Between(0, 1), 1, Between(0, 1)));
        body->updateInertiaTensor();
        body->setHitFraction(0.5f);
        return body;
    }
    // The same body again.
    static std::unique_ptr<btRigidBody> Copy(const btRigidBody& b) {
        auto* shape = const_cast<btCollisionShape*>(b.getCollisionShape());
        auto copy = std::make_unique<btRigidBody>(1 / b.getInvMass(), nullptr, shape, btVector3(0, 0, 0));
        copy->setMassProps(1 / b.getInvMass(), btVector3(0, 0, 0));
        copy->setInvInertiaDiagLocal(b.getInvInertiaDiagLocal());
        copy->setWorldTransform(b.getWorldTransform());
        copy->setInterpolationWorldTransform(b.getInterpolationWorldTransform());
        copy->setLinearVelocity(b.getLinearVelocity());
        copy->setAngularVelocity(b.getAngularVelocity());
        copy->setAngularFactor(b.getAngularFactor());
        copy->updateInertiaTensor();
        copy->setHitFraction(b.getHitFraction());
        copy->setCollisionFlags(b.getCollisionFlags());
        copy->forceActivationState(b.getActivationState());
        copy->setCcdMotionThreshold(b.getCcdMotionThreshold());
        copy->setCcdSweptSphereRadius(b.getCcdSweptSphereRadius());
        copy->setUserPointer(b.getUserPointer());
        // Its count of changes too, which only setters move.
        while (copy->getUpdateRevisionInternal() < b.getUpdateRevisionInternal())
            copy->setRestitution(b.getRestitution());
        return copy;
    }

    std::mt19937 random;
    btSphereShape shape{0.1f};
};

TEST(StepIntegration, SameAsBulletsForBodiesSpinningAnyWay) {
    Bodies bodies(3);
    // The game's step, others, and a long one, where the series' second term counts.
    for (float dt : {0.02f, 1 / 60.0f, 0.0123f, 0.1f, 3.7f})
        for (const Spin& spin : SPINS)
            for (const Build& build : BUILDS)
                for (int i = 0; i < 40; ++i) {
                    const auto ours = bodies.Make(build, spin, dt);
                    const auto bullets = Bodies::Copy(*ours);
                    ASSERT_EQ(Differences(Integrated(*ours), Integrated(*bullets)), "") << "the copy starts as the body";
                    IntegrateBody(*ours, ours->getWorldTransform().getRotation(), dt);
                    btTransform predicted;
                    bullets->predictIntegratedTransform(dt, predicted);
                    bullets->proceedToTransform(predicted);
                    EXPECT_EQ(Differences(Integrated(*ours), Integrated(*bullets)), "")
                        << spin.name << ", " << build.name << ", step " << dt << " #" << i;
                }
}

// The world inverse inertia alone, over bases that are not quite rotations, as a body's are after
// many steps, and inertia in every proportion.
TEST(StepIntegration, WorldInverseInertiaSameAsBullets) {
    Bodies bodies(5);
    for (int i = 0; i < 2000; ++i) {
        btMatrix3x3 basis(bodies.Rotation());
        for (int r = 0; r < 3; ++r) basis[r] += bodies.Vector(1e-3f);
        const btVector3 inverse(bodies.Between(0, 50), bodies.Between(0, 2), bodies.Between(0, 1e-2f));
        btMatrix3x3 ours;
        host::WorldInverseInertia(basis, inverse, ours);
        const btMatrix3x3 bullets = basis.scaled(inverse) * basis.transpose();
        EXPECT_TRUE(SameBytes(ours, bullets)) << i;
    }
}

// Bullet's world, with the steps after the solver open to the test.
struct BulletWorld : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    using btDiscreteDynamicsWorld::integrateTransforms;
    using btDiscreteDynamicsWorld::updateActivationState;
};

// The same bodies in our world and in Bullet's.
template <typename World>
struct Scene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    btBoxShape wallShape{btVector3(5, 5, 0.5f)};
    btRigidBody wall{0, nullptr, &wallShape};

    Scene() {
        wall.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, 3)));
        world.addRigidBody(&wall);
    }
    ~Scene() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeRigidBody(&wall);
    }
    btRigidBody& Add(std::unique_ptr<btRigidBody> body) {
        world.addRigidBody(body.get());
        bodies.push_back(std::move(body));
        return *bodies.back();
    }
};

// Puts the body into our world and a copy of it into Bullet's.
void AddToBoth(Scene<StepWorld>& ours, Scene<BulletWorld>& bullets, std::unique_ptr<btRigidBody> body, int i) {
    auto copy = Bodies::Copy(*body);
    EXPECT_EQ(Differences(Integrated(*body), Integrated(*copy)), "") << "the copy starts as the body, #" << i;
    ours.Add(std::move(body));
    bullets.Add(std::move(copy));
}

// The world integrates every awake simulated body, leaves sleeping and kinematic ones where they
// are, and lets Bullet stop short a body that continuous collision sees hitting something.
TEST(StepIntegration, WorldStepSameAsBullets) {
    constexpr float dt = 0.02f;
    Bodies maker(9);
    Scene<StepWorld> ours;
    Scene<BulletWorld> bullets;
    for (bool continuous : {false, true}) {
        ours.world.getDispatchInfo().m_useContinuous = continuous;
        bullets.world.getDispatchInfo().m_useContinuous = continuous;
        for (int i = 0; i < 30; ++i) {
            auto body = maker.Make(BUILDS[i % std::size(BUILDS)], SPINS[i % std::size(SPINS)], dt);
            if (i % 7 == 3) body->setActivationState(ISLAND_SLEEPING);
            if (i % 7 == 5) body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            if (i % 5 == 1) {
                // Flying fast at the wall, close enough to reach it this step.
                const btVector3 start(maker.Between(-2, 2), maker.Between(-2, 2), 0);
                body->setWorldTransform(btTransform(maker.Rotation(), start));
                body->setLinearVelocity(btVector3(0, 0, 200));
                body->setCcdMotionThreshold(0.01f);
                body->setCcdSweptSphereRadius(0.1f);
                body->updateInertiaTensor();
            }
            AddToBoth(ours, bullets, std::move(body), i);
        }
        ours.world.integrateTransforms(dt);
        bullets.world.integrateTransforms(dt);
        int stoppedShort = 0;
        for (std::size_t i = 0; i < ours.bodies.size(); ++i) {
            EXPECT_EQ(Differences(Integrated(*ours.bodies[i]), Integrated(*bullets.bodies[i])), "")
                << (continuous ? "continuous, #" : "discrete, #") << i;
            stoppedShort += bullets.bodies[i]->getHitFraction() < 1;
        }
        EXPECT_EQ(stoppedShort > 0, continuous) << "the fast bodies hit the wall only with continuous collision on";
    }
}

// A body's rotation is taken from its last written pose only while the body still stands there: a
// body put elsewhere by hand since turns from where it is now.
TEST(StepIntegration, WorldTurnsABodyFromWhereItStandsNow) {
    constexpr float dt = 0.02f;
    Bodies maker(13);
    Scene<StepWorld> ours;
    Scene<BulletWorld> bullets;
    std::vector<std::unique_ptr<PhysicsEntry>> entries;
    for (bool moved : {false, true})
        for (int i = 0; i < 20; ++i) {
            auto body = maker.Make(BUILDS[i % std::size(BUILDS)], SPINS[3 + i % 2], dt);
            auto& entry = entries.emplace_back(std::make_unique<PhysicsEntry>());
            entry->current = PhysicsEntry::StepPose(body->getWorldTransform());
            if (moved) body->setWorldTransform(btTransform(maker.Rotation(), body->getWorldTransform().getOrigin()));
            body->setUserPointer(entry.get());
            body->updateInertiaTensor();
            AddToBoth(ours, bullets, std::move(body), i);
        }
    ours.world.integrateTransforms(dt);
    bullets.world.integrateTransforms(dt);
    for (std::size_t i = 0; i < ours.bodies.size(); ++i)
        EXPECT_EQ(Differences(Integrated(*ours.bodies[i]), Integrated(*bullets.bodies[i])), "")
            << (i < 20 ? "where its pose was written, #" : "put elsewhere since, #") << i % 20;
}

// After a step an awake body's motion state gets the body's pose; a sleeping body's keeps its own.
TEST(StepIntegration, MotionStatesFollowAwakeBodiesAsBulletsDo) {
    constexpr float dt = 0.02f;
    Bodies maker(17);
    Scene<StepWorld> ours;
    Scene<BulletWorld> bullets;
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<btTransform> starts;
    // As the game has it: bounds that do not stretch over a body's predicted move.
    ours.world.getDispatchInfo().m_useContinuous = false;
    bullets.world.getDispatchInfo().m_useContinuous = false;
    for (int i = 0; i < 12; ++i) {
        auto body = maker.Make(BUILDS[i % std::size(BUILDS)], SPINS[3], dt);
        if (i % 3 == 1) body->setActivationState(ISLAND_SLEEPING);
        auto copy = Bodies::Copy(*body);
        starts.push_back(body->getWorldTransform());
        for (btRigidBody* b : {body.get(), copy.get()}) {
            if (i % 4 == 2) continue;  // some have no motion state at all
            b->setMotionState(states.emplace_back(std::make_unique<btDefaultMotionState>(starts.back())).get());
        }
        ours.Add(std::move(body));
        bullets.Add(std::move(copy));
    }
    ours.world.stepSimulation(dt, 0, dt);
    bullets.world.stepSimulation(dt, 0, dt);
    int moved = 0;
    for (std::size_t i = 0; i < ours.bodies.size(); ++i) {
        btMotionState* mine = ours.bodies[i]->getMotionState();
        btMotionState* theirs = bullets.bodies[i]->getMotionState();
        if (!mine) continue;
        btTransform a, b;
        mine->getWorldTransform(a);
        theirs->getWorldTransform(b);
        EXPECT_TRUE(SameBytes(a, b)) << i;
        moved += !SameBytes(b, starts[i]);
    }
    EXPECT_GT(moved, 0) << "awake bodies' motion states follow them";
}

// Every body counts towards sleep as in Bullet: each state it can be in, slow or not, long still or
// not, simulated or kinematic, and with sleep switched off in either of Bullet's two ways.
TEST(StepIntegration, BodiesFallAsleepAsInBullet) {
    constexpr float dt = 0.25f;
    const int states[] = {ACTIVE_TAG, ISLAND_SLEEPING, WANTS_DEACTIVATION, DISABLE_DEACTIVATION, DISABLE_SIMULATION};
    // Still for less than the wait for sleep (two seconds), exactly as long after the step, longer.
    const float stillFor[] = {0, 1.75f, 1.9f, 7};
    const float speeds[] = {0.5f, 0.75f, 0.9f};  // below both sleeping thresholds, between them, above
    struct Setting {
        const char* name;
        bool disabled;
        float wait;
    };
    const Setting settings[] = {{"sleep on", false, 2}, {"sleep off", true, 2}, {"no wait for sleep", false, 0}};
    const bool disabledBefore = gDisableDeactivation;
    const float waitBefore = gDeactivationTime;
    for (const Setting& setting : settings) {
        gDisableDeactivation = setting.disabled;
        gDeactivationTime = setting.wait;
        Bodies maker(19);
        Scene<StepWorld> ours;
        Scene<BulletWorld> bullets;
        for (int state : states)
            for (float still : stillFor)
                for (float linear : speeds)
                    for (float angular : speeds)
                        for (bool kinematic : {false, true}) {
                            auto body = maker.Make(BUILDS[0], SPINS[0], dt);
                            body->setSleepingThresholds(0.8f, 0.7f);
                            body->setLinearVelocity(maker.Direction() * linear);
                            body->setAngularVelocity(maker.Direction() * angular);
                            if (kinematic)
                                body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
                            body->forceActivationState(state);
                            body->setDeactivationTime(still);
                            auto copy = Bodies::Copy(*body);
                            copy->setSleepingThresholds(0.8f, 0.7f);
                            copy->setDeactivationTime(still);
                            ours.Add(std::move(body));
                            bullets.Add(std::move(copy));
                        }
        ours.world.updateActivationState(dt);
        bullets.world.updateActivationState(dt);
        int changed = 0;
        for (std::size_t i = 0; i < ours.bodies.size(); ++i) {
            const btRigidBody& a = *ours.bodies[i];
            const btRigidBody& b = *bullets.bodies[i];
            EXPECT_EQ(a.getActivationState(), b.getActivationState()) << setting.name << " #" << i;
            EXPECT_EQ(a.getDeactivationTime(), b.getDeactivationTime()) << setting.name << " #" << i;
            EXPECT_TRUE(SameBytes(a.getLinearVelocity(), b.getLinearVelocity()) &&
                        SameBytes(a.getAngularVelocity(), b.getAngularVelocity()))
                << setting.name << " #" << i;
            EXPECT_EQ(a.getUpdateRevisionInternal(), b.getUpdateRevisionInternal()) << setting.name << " #" << i;
            const std::size_t perState = std::size(stillFor) * std::size(speeds) * std::size(speeds) * 2;
            changed += b.getActivationState() != states[i / perState];
        }
        EXPECT_GT(changed, 0) << setting.name;
    }
    gDisableDeactivation = disabledBefore;
    gDeactivationTime = waitBefore;
}

}  // namespace
