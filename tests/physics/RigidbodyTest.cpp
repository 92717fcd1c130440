// Rigid bodies: the force modes, explosions, gravity, kinematic switching, write-back and
// interpolation of simulated poses.

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "PhysicsTestSupport.h"
#include "host/core/Time.h"

using namespace physicstest;
using host::ForceMode;
using host::Rigidbody;
using host::Vector3;

namespace {

class RigidbodyTest : public PhysicsTest {
protected:
    Rigidbody& Body(const std::string& name, const Vector3& position, float mass = 2, bool gravity = false) {
        auto& sphere = Sphere(name, position, 0.5f);
        auto& body = sphere.gameObject().AddComponent<Rigidbody>();
        body.SetMass(mass);
        body.SetUseGravity(gravity);
        return body;
    }
};

struct ForceCase {
    std::string name;
    ForceMode mode;
    float expectedVelocity;  // after one 0.02 s step, for 10 along x on a mass of 2
};

class ForceModes : public RigidbodyTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, VelocityChangeAfterOneStep) {
    Rigidbody& body = Body("Body", {0, 0, 0});
    body.AddForce({10, 0, 0}, GetParam().mode);
    Steps(1);
    ExpectNear(body.velocity(), {GetParam().expectedVelocity, 0, 0}, 1e-5f);
    // The pose written back moved by the new velocity over the step.
    EXPECT_NEAR(body.transform().position().x, GetParam().expectedVelocity * 0.02f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceModes,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 10.0f / 2 * 0.02f},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 10.0f * 0.02f},
                                           ForceCase{"Impulse", ForceMode::Impulse, 10.0f / 2},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, 10.0f}),
                         [](const ::testing::TestParamInfo<ForceCase>& info) { return info.param.name; });

TEST_F(RigidbodyTest, ForceActsForOneStepOnly) {
    Rigidbody& body = Body("Body", {0, 0, 0});
    body.AddForce({10, 0, 0}, ForceMode::Force);
    Steps(3);
    EXPECT_NEAR(body.velocity().x, 0.1f, 1e-5f);
}

struct ExplosionCase {
    std::string name;
    Vector3 bodyAt;
    float radius, upwards;
    Vector3 expectedVelocity;  // force 10, velocity change, explosion at the origin
};

class Explosions : public RigidbodyTest, public ::testing::WithParamInterface<ExplosionCase> {};

TEST_P(Explosions, LinearFalloffToTheRadius) {
    const ExplosionCase& c = GetParam();
    Rigidbody& body = Body("Fragment", c.bodyAt);
    body.AddExplosionForce(10, {0, 0, 0}, c.radius, c.upwards, ForceMode::VelocityChange);
    ExpectNear(body.velocity(), c.expectedVelocity, 1e-4f);
}

const float H = 5 / std::sqrt(2.0f);

INSTANTIATE_TEST_SUITE_P(
    Falloff, Explosions,
    ::testing::Values(ExplosionCase{"HalfwayGetsHalf", {3, 0, 0}, 6, 0, {5, 0, 0}},
                      ExplosionCase{"NearTheCentreGetsNearlyAll", {0, 0.1f, 0}, 10, 0, {0, 9.9f, 0}},
                      ExplosionCase{"AtTheRadiusGetsNothing", {0, 0, 6}, 6, 0, {0, 0, 0}},
                      ExplosionCase{"BeyondTheRadiusGetsNothing", {0, 0, 7}, 6, 0, {0, 0, 0}},
                      ExplosionCase{"UpwardsModifierLifts", {3, 0, 0}, 6, 3, {H, H, 0}},
                      ExplosionCase{"NoRadiusNoEffect", {1, 0, 0}, 0, 0, {0, 0, 0}}),
    [](const ::testing::TestParamInfo<ExplosionCase>& info) { return info.param.name; });

TEST_F(RigidbodyTest, ExplosionScalesWithTheMode) {
    Rigidbody& impulse = Body("Impulse", {3, 0, 0});
    impulse.AddExplosionForce(10, {0, 0, 0}, 6, 0, ForceMode::Impulse);
    EXPECT_NEAR(impulse.velocity().x, 2.5f, 1e-5f);  // half of 10, over a mass of 2
}

TEST_F(RigidbodyTest, ExplosionIsTracedWhenApplied) {
    Rigidbody& body = Body("Crate", {3, 0, 0});
    body.AddExplosionForce(10, {0, 0, 0}, 6, 0, ForceMode::Impulse);
    body.AddExplosionForce(10, {100, 0, 0}, 6, 0, ForceMode::Impulse);  // out of reach: nothing happens
    const auto records = trace.Records("physics");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["op"], "explosion");
    EXPECT_EQ(records[0]["object"], "Crate");
    EXPECT_EQ(records[0]["mode"], "Impulse");
    EXPECT_NEAR(records[0]["applied"][0].get<float>(), 5, 1e-4);
}

TEST_F(RigidbodyTest, KinematicBodiesIgnoreForcesAndGravity) {
    Rigidbody& body = Body("Part", {0, 5, 0}, 1, true);
    body.SetIsKinematic(true);
    body.AddForce({0, 100, 0}, ForceMode::Impulse);
    body.AddExplosionForce(10, {0, 4, 0}, 5, 0, ForceMode::VelocityChange);
    Steps(10);
    ExpectNear(body.transform().position(), {0, 5, 0});
    ExpectNear(body.velocity(), {0, 0, 0});
}

// A kinematic body moved by its owner between steps, with pauses between the moves: each step
// ends with the Bullet body where the transform is, moving at the step's pace or standing.
TEST_F(RigidbodyTest, KinematicBodyStartsAndStopsWithItsTransform) {
    Rigidbody& body = Body("Part", {0, 5, 0});
    body.SetIsKinematic(true);
    Steps(1);
    const Vector3 moves[] = {{1, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0.5f, 0, 0}, {0, 0, 0}, {0, 0.2f, 0}, {0, 0.2f, 0}};
    for (const Vector3& move : moves) {
        body.transform().Translate(move, host::Space::World);
        Steps(1);
        ExpectNear(body.worldCenterOfMass(), body.transform().position());
        ExpectNear(body.velocity(), move / 0.02f, 1e-2f);
    }
    ExpectNear(body.transform().position(), {1.5f, 5.4f, 0});
}

TEST_F(RigidbodyTest, SwitchingKinematicOffFallsFromTheCurrentPose) {
    Rigidbody& body = Body("Part", {0, 5, 0}, 1, true);
    body.SetIsKinematic(true);
    Steps(5);
    body.transform().SetPosition({2, 8, 0});  // carried by its owner while kinematic
    Steps(1);
    ExpectNear(body.transform().position(), {2, 8, 0});
    body.SetIsKinematic(false);
    Steps(25);  // half a second of free fall
    const Vector3 p = body.transform().position();
    EXPECT_NEAR(p.x, 2, 1e-4);
    EXPECT_NEAR(p.y, 8 - 0.5f * 9.81f * 0.25f, 0.1f);
    EXPECT_LT(body.velocity().y, -4.5f);

    const auto records = trace.Records("physics");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["op"], "kinematic");
    EXPECT_EQ(records[0]["isKinematic"], true);
    EXPECT_EQ(records[1]["isKinematic"], false);
    EXPECT_EQ(records[1]["object"], "Part");
}

TEST_F(RigidbodyTest, GravityCanBeTurnedOff) {
    Rigidbody& floating = Body("Floating", {0, 5, 0}, 1, false);
    Rigidbody& falling = Body("Falling", {3, 5, 0}, 1, true);
    Steps(10);
    EXPECT_NEAR(floating.transform().position().y, 5, 1e-5);
    EXPECT_LT(falling.transform().position().y, 4.9f);
    falling.SetUseGravity(false);
    const float v = falling.velocity().y;
    Steps(5);
    EXPECT_NEAR(falling.velocity().y, v, 1e-4);
}

TEST_F(RigidbodyTest, DragSlowsABody) {
    Rigidbody& body = Body("Body", {0, 0, 0});
    body.SetDrag(5);
    body.SetVelocity({10, 0, 0});
    Steps(1);
    EXPECT_NEAR(body.velocity().x, 10 / (1 + 0.02f * 5), 1e-3);
}

// Drags and the step length changed between steps act from the next step on.
struct DragChangeCase {
    std::string name;
    float drag, angularDrag;          // the first step's
    float laterDrag, laterAngularDrag;
    float laterStep;                  // the fixed step afterwards; frames stay 0.02 s
};

class DragChanges : public RigidbodyTest, public ::testing::WithParamInterface<DragChangeCase> {};

TEST_P(DragChanges, ActFromTheNextStep) {
    const auto& c = GetParam();
    Rigidbody& body = Body("Body", {0, 0, 0});
    body.SetDrag(c.drag);
    body.SetAngularDrag(c.angularDrag);
    body.SetVelocity({10, 0, 0});
    body.SetAngularVelocity({0, 2, 0});
    Steps(1);
    const float v = 10 / (1 + 0.02f * c.drag), w = 2 / (1 + 0.02f * c.angularDrag);
    EXPECT_NEAR(body.velocity().x, v, 1e-3);
    EXPECT_NEAR(body.angularVelocity().y, w, 1e-3);

    body.SetDrag(c.laterDrag);
    body.SetAngularDrag(c.laterAngularDrag);
    host::Time::SetFixedDeltaTime(c.laterStep);
    Steps(1);
    const int steps = int(std::lround(0.02f / c.laterStep));
    EXPECT_NEAR(body.velocity().x, v / std::pow(1 + c.laterStep * c.laterDrag, steps), 1e-3);
    EXPECT_NEAR(body.angularVelocity().y, w / std::pow(1 + c.laterStep * c.laterAngularDrag, steps), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Changes, DragChanges,
                         ::testing::Values(DragChangeCase{"DragRaised", 0, 0, 5, 0, 0.02f},
                                           DragChangeCase{"DragDropped", 5, 0, 0, 0, 0.02f},
                                           DragChangeCase{"AngularDragRaised", 0, 0, 0, 5, 0.02f},
                                           DragChangeCase{"StepShortened", 5, 5, 5, 5, 0.01f}),
                         [](const ::testing::TestParamInfo<DragChangeCase>& info) { return info.param.name; });

TEST_F(RigidbodyTest, ABodyLandsOnAStaticFloor) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody& body = Body("Ball", {0, 3, 0}, 1, true);
    Steps(150);
    EXPECT_NEAR(body.transform().position().y, 0.5f, 0.05f);
}

// A kinematic platform that stood still long enough for a crate on it to fall asleep lifts the
// crate when it rises, and holds it when it stands still again.
TEST_F(RigidbodyTest, AStillKinematicPlatformHoldsWhatRestsOnItAndLiftsItWhenItRises) {
    auto& platform = Box("Platform", {0, -0.5f, 0}, {6, 1, 6});
    Rigidbody& lift = platform.gameObject().AddComponent<Rigidbody>();
    lift.SetIsKinematic(true);
    auto& crate = Box("Crate", {0, 2, 0}, {1, 1, 1});
    Rigidbody& body = crate.gameObject().AddComponent<Rigidbody>();
    Steps(200);
    EXPECT_NEAR(body.transform().position().y, 0.5f, 0.03f);
    ASSERT_TRUE(body.IsSleeping()) << "the crate never came to rest";
    for (int i = 1; i <= 50; ++i) {
        platform.transform().SetPosition({0, -0.5f + 0.04f * float(i), 0});
        Steps(1);
    }
    Steps(50);
    EXPECT_NEAR(body.transform().position().y, 2.5f, 0.05f);
}

TEST_F(RigidbodyTest, TeleportingASimulatedBodyMovesIt) {
    Rigidbody& body = Body("Ball", {0, 0, 0});
    body.SetVelocity({1, 0, 0});
    Steps(1);
    body.transform().SetPosition({10, 0, 0});
    Steps(1);
    EXPECT_NEAR(body.transform().position().x, 10.02f, 1e-4);
}

// The step right after a body is put down by hand must already see it where it was put:
// resting on a floor, it is held there instead of falling into the floor for a step.
TEST_F(RigidbodyTest, ABodyPutDownByHandIsHeldByWhatItRestsOnInTheNextStep) {
    Box("Floor", {0, -0.5f, 0}, {4, 1, 4});
    Rigidbody& body = Body("Ball", {30, 5, 0}, 1, true);
    Steps(1);
    body.transform().SetPosition({0, 0.5f, 0});
    body.SetVelocity({0, 0, 0});
    Steps(1);
    EXPECT_GT(body.velocity().y, -0.05f) << "the floor did not hold it";
    EXPECT_NEAR(body.transform().position().y, 0.5f, 0.002f);
}

// A body whose colliders are all off touches nothing and its bounds are left alone while it
// moves; a collider switched back on is met where the body is by then, by rays and by bodies.
class CollidersSwitchedOff : public RigidbodyTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CollidersSwitchedOff, AreMetWhereTheBodyIsWhenTheyComeBack) {
    const bool kinematic = GetParam();
    Box("Floor", {0, -0.5f, 0}, {4, 1, 4});
    Rigidbody& body = Body("Ball", {0, 3, 0}, 1, true);
    body.SetIsKinematic(kinematic);
    auto& ball = *body.gameObject().GetComponent<host::SphereCollider>();
    Steps(1);
    ball.SetEnabled(false);
    // Falling through the floor, or carried by a script down through it.
    for (int i = 0; i < 60; ++i) {
        if (kinematic) body.transform().SetPosition({0, 3 - 0.1f * float(i + 1), 0});
        Steps(1);
    }
    const float y = body.transform().position().y;
    ASSERT_LT(y, -2.0f) << "nothing held it";
    host::RaycastHit hit;
    ASSERT_TRUE(host::Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, host::Physics::AllLayers, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Floor");

    ball.SetEnabled(true);
    ASSERT_TRUE(host::Physics::Raycast({0, -50, 0}, {0, 1, 0}, 100, host::Physics::AllLayers, hit));
    EXPECT_EQ(hit.collider, &ball);
    EXPECT_NEAR(hit.point.y, y - 0.5f, 1e-3f);
    // Back under the floor's top and rising: the floor meets it again.
    body.SetIsKinematic(false);
    body.transform().SetPosition({0, 0.3f, 0});
    body.SetVelocity({0, 0, 0});
    Steps(20);
    EXPECT_GT(body.transform().position().y, 0.45f) << "the floor pushed it out";
}

INSTANTIATE_TEST_SUITE_P(Bodies, CollidersSwitchedOff, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Kinematic" : "Simulated"; });

TEST_F(RigidbodyTest, InterpolatedBodyShowsAPoseBetweenSteps) {
    Rigidbody& smooth = Body("Smooth", {0, 10, 0}, 1, true);
    Rigidbody& plain = Body("Plain", {5, 10, 0}, 1, true);
    smooth.SetInterpolation(host::RigidbodyInterpolation::Interpolate);
    // Frames of 1/60 s: game time 0.05 after three, half-way between the steps at 0.04 and 0.06.
    for (int i = 0; i < 3; ++i) H().Step(1.0 / 60);
    const float shown = smooth.transform().position().y;
    const float simulated = plain.transform().position().y;
    EXPECT_GT(shown, simulated);  // the shown pose lags behind the last step
    EXPECT_LT(shown, 10);
    // The simulation itself is not held back by what was shown.
    for (int i = 0; i < 3; ++i) H().Step(1.0 / 60);
    EXPECT_NEAR(smooth.worldCenterOfMass().y, plain.worldCenterOfMass().y, 1e-5);
}

// The poses the physics writes to a body's object are no moves of the body, but they move what
// hangs below it: a child with a body of its own goes along, shown poses or not, and a script
// moving the body between steps still moves it.
class WrittenPoses : public RigidbodyTest, public ::testing::WithParamInterface<host::RigidbodyInterpolation> {};

TEST_P(WrittenPoses, CarryWhatHangsBelowAndLeaveScriptMovesStanding) {
    Rigidbody& limb = Body("Limb", {0, 10, 0}, 1, true);
    limb.SetInterpolation(GetParam());
    host::Object& hand = Make("Hand", {1, 10, 0}, 0, &limb.transform());
    hand.AddComponent<host::BoxCollider>().SetSize({0.2f, 0.2f, 0.2f});
    hand.AddComponent<Rigidbody>().SetIsKinematic(true);
    // A ray along z through where the hand's object stands meets its box 0.1 before the centre.
    auto expectHandWhereItsObjectIs = [&](const char* when) {
        const Vector3 at = hand.transform().position();
        host::RaycastHit hit;
        ASSERT_TRUE(host::Physics::Raycast(at - Vector3{0, 0, 5}, {0, 0, 1}, 10, host::Physics::AllLayers, hit))
            << when;
        EXPECT_EQ(hit.transform(), &hand.transform()) << when;
        EXPECT_NEAR(hit.distance, 4.9f, 1e-3f) << when;
    };
    for (int frame = 0; frame < 10; ++frame) {
        Steps(1);
        expectHandWhereItsObjectIs("falling");
        EXPECT_EQ(World().FollowedInLastSync(), 1u) << "the hand only; the limb's pose is its own";
    }
    EXPECT_LT(limb.transform().position().y, 9.9f);  // it fell, and the hand with it

    limb.transform().SetPosition({0, 20, 0});
    Steps(1);
    EXPECT_NEAR(limb.transform().position().y, 20, 0.05f);
    expectHandWhereItsObjectIs("moved up");
}

INSTANTIATE_TEST_SUITE_P(Shown, WrittenPoses,
                         ::testing::Values(host::RigidbodyInterpolation::None, host::RigidbodyInterpolation::Interpolate,
                                           host::RigidbodyInterpolation::Extrapolate),
                         [](const ::testing::TestParamInfo<host::RigidbodyInterpolation>& info) {
                             return std::string(host::EnumNames<host::RigidbodyInterpolation>::Get()->at(
                                 static_cast<std::size_t>(info.param)));
                         });

// Notes, in Update, where its object stands and where the physics has the body, and whether a
// step ran in the frame: between a step and the frame's shown pose both are the step's.
class UpdateReader final : public host::Component {
    HOST_COMPONENT(UpdateReader)
public:
    struct Seen {
        Vector3 object, body;
        bool stepped;
    };
    std::vector<Seen> seen;
    void Update() override {
        const double fixedTime = host::Time::fixedTime();
        seen.push_back({transform().position(), GetComponent<Rigidbody>()->worldCenterOfMass(), fixedTime != lastStep});
        lastStep = fixedTime;
    }

private:
    double lastStep = -1;
};

// A step's pose written to a body's object is read back as written, whatever happens before the
// read: a frame's Update reads the step's pose even when the frame then shows another, and a
// parent moved by a script after the step takes the body along from where the step left it,
// for the next step too and when the body is then made kinematic.
struct StepThenCase {
    const char* name;
    host::RigidbodyInterpolation shown;
    bool kinematicAfter;
};

class ReadAfterStep : public RigidbodyTest, public ::testing::WithParamInterface<StepThenCase> {};

TEST_P(ReadAfterStep, SeesTheStepPoseAndFollowsAParentMovedSince) {
    host::Object& enemy = Make("Enemy", {1, 2, 3});
    enemy.transform().SetRotation(host::math::Euler(0, 40, 0));
    host::Object& limbObject = Make("Limb", {0, 10, 0}, 0, &enemy.transform());
    limbObject.AddComponent<host::SphereCollider>().SetRadius(0.5f);
    Rigidbody& limb = limbObject.AddComponent<Rigidbody>();
    limb.SetInterpolation(GetParam().shown);
    auto& reader = limbObject.AddComponent<UpdateReader>();
    // Frames of 1/60 s: most run a step, and the shown pose then lies between two steps.
    for (int i = 0; i < 12; ++i) H().Step(1.0 / 60);
    int stepped = 0;
    for (const auto& s : reader.seen)
        if (s.stepped) {
            ++stepped;
            ExpectNear(s.object, s.body, 1e-5f);
        }
    ASSERT_GE(stepped, 9);
    EXPECT_LT(reader.seen.back().body.y, 9.9f) << "it fell";

    // One more step, then nothing reads the limb before its parent moves. The step lands on a
    // frame's end, so an interpolated limb shows the step before.
    const Vector3 before = limb.worldCenterOfMass();
    H().Step(0.02);
    const Vector3 shown = GetParam().shown == host::RigidbodyInterpolation::None ? limb.worldCenterOfMass() : before;
    const Vector3 shift{0, 0, -6};
    const Vector3 enemyAt = enemy.transform().position() + shift;
    enemy.transform().SetPosition(enemyAt);
    ExpectNear(enemy.transform().position(), enemyAt);
    ExpectNear(limbObject.transform().position(), shown + shift, 1e-4f);
    if (GetParam().kinematicAfter) {
        limb.SetIsKinematic(true);
        ExpectNear(limb.worldCenterOfMass(), shown + shift, 1e-4f);
    }
    H().Step(0.02);
    const Vector3 next = limb.worldCenterOfMass();
    EXPECT_NEAR(next.z, shown.z + shift.z, 1e-3f) << "the step went on from where the parent took it";
    if (GetParam().kinematicAfter) ExpectNear(next, shown + shift, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadAfterStep,
                         ::testing::Values(StepThenCase{"Plain", host::RigidbodyInterpolation::None, false},
                                           StepThenCase{"Interpolated", host::RigidbodyInterpolation::Interpolate, false},
                                           StepThenCase{"PlainThenKinematic", host::RigidbodyInterpolation::None, true},
                                           StepThenCase{"InterpolatedThenKinematic",
                                                        host::RigidbodyInterpolation::Interpolate, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidbodyTest, RemovingTheBodyLeavesAStaticCollider) {
    Rigidbody& body = Body("Ball", {0, 0, 5}, 1, true);
    host::RaycastHit hit;
    ASSERT_TRUE(host::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, host::Physics::AllLayers, hit));
    EXPECT_EQ(hit.rigidbody, &body);
    body.SetEnabled(false);
    Steps(5);
    ASSERT_TRUE(host::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, host::Physics::AllLayers, hit));
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4);
}


// A fast body's bounds cover where it is, not its whole travel in the step: otherwise bodies
// falling one above another pair up once the fall is fast, and a step's cost grows with time.
TEST_F(RigidbodyTest, FastFallingBodiesOneAboveAnotherDoNotPairUp) {
    Rigidbody& upper = Body("Upper", {0, 8, 0});
    Rigidbody& lower = Body("Lower", {0, 4, 0});
    for (Rigidbody* b : {&upper, &lower}) b->SetVelocity({0, -2000, 0});  // 40 m a step
    Steps(3);
    EXPECT_EQ(World().BulletWorld().getPairCache()->getNumOverlappingPairs(), 0);
    EXPECT_NEAR(upper.transform().position().y - lower.transform().position().y, 4, 1e-2);
}

}  // namespace

HOST_REGISTER_COMPONENT(UpdateReader);
