// Ray casts through the host's world: nearest hit, layers and masks, triggers, disabled
// colliders, moving transforms, scale, casts that look through what a filter refuses, and the
// edge cases that must not crash.

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "host/physics/ShapeQueries.h"

using namespace physicstest;
using host::Physics;
using host::RaycastHit;
using host::Vector3;

namespace {

// Adds nothing to PhysicsTest. GoogleTest takes the suite name from the fixture class, so this is
// what groups the plain tests below under Raycast, apart from the table-driven ones.
class Raycast : public PhysicsTest {};

enum class Kind { Box, Sphere, Capsule };

// One row of the table: a single target and a single ray at it. The rows below fill the fields by
// position, so their order here must stay in step with them. The last three fields are read only
// when hits is true, so rows for a miss leave them zero or empty.
struct RayCase {
    std::string name;
    Kind kind;
    Vector3 position;
    Vector3 origin, direction;
    float maxDistance;
    bool hits;
    float distance;
    Vector3 point, normal;
};

// The base builds a fresh fixture for each row, so a target from one row cannot stand in the way
// of the next.
class RaycastCases : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

// Builds the row's one target, casts once and compares the whole answer. The expected numbers in
// the table depend on the sizes fixed in the switch, so changing a size there means working out
// the rows again.
TEST_P(RaycastCases, NearestHitPointNormalDistance) {
    const RayCase& c = GetParam();
    switch (c.kind) {
    // The sizes put a box face 1 from the centre, the sphere's surface 1 from it, and the
    // capsule's ends 1.5 and its side 0.5 from it.
    case Kind::Box: Box("Target", c.position, {2, 2, 2}); break;
    case Kind::Sphere: Sphere("Target", c.position, 1); break;
    case Kind::Capsule: Capsule("Target", c.position, 0.5f, 3); break;
    }
    RaycastHit hit;
    const bool got = Physics::Raycast(c.origin, c.direction, c.maxDistance, Physics::DefaultRaycastLayers, hit);
    ASSERT_EQ(got, c.hits);
    // A miss has nothing more to compare. Going on would read a collider that the cast did not
    // find.
    if (!c.hits) return;
    EXPECT_EQ(hit.gameObject()->name, "Target");
    EXPECT_NEAR(hit.distance, c.distance, 1e-4);
    ExpectNear(hit.point, c.point);
    ExpectNear(hit.normal, c.normal);
    // The target has a collider but no body was added to it, so the hit must say so with null.
    EXPECT_EQ(hit.rigidbody, nullptr);
}

// The sphere row shows how the numbers come about: the ray runs 0.6 beside the centre, so it
// enters sqrt(1 - 0.36) = 0.8 below it, at 5 - 0.8 = 4.2, with normal (0.6, -0.8, 0). Direction
// (0, 0, 5) still gives 9, since distance is in world units and not in multiples of the direction.
// A face exactly at the limit counts as a hit, while a limit of 8.99 misses it. CapsuleSide at
// height 0.9 stays on the straight part, which ends 1.5 - 0.5 = 1 from the centre.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RaycastCases,
    ::testing::Values(
        RayCase{"BoxAhead", Kind::Box, {0, 0, 10}, {0, 0, 0}, {0, 0, 1}, 100, true, 9, {0, 0, 9}, {0, 0, -1}},
        RayCase{"BoxUnnormalisedDirection", Kind::Box, {0, 0, 10}, {0.3f, 0, 0}, {0, 0, 5}, 100, true, 9, {0.3f, 0, 9},
                {0, 0, -1}},
        RayCase{"BoxExactlyAtTheLimit", Kind::Box, {0, 0, 10}, {0, 0, 0}, {0, 0, 1}, 9, true, 9, {0, 0, 9}, {0, 0, -1}},
        RayCase{"BoxShortOfTheLimit", Kind::Box, {0, 0, 10}, {0, 0, 0}, {0, 0, 1}, 8.99f, false, 0, {}, {}},
        RayCase{"BoxFromTheSide", Kind::Box, {5, 1, 0}, {0, 1.5f, 0}, {1, 0, 0}, 100, true, 4, {4, 1.5f, 0}, {-1, 0, 0}},
        RayCase{"SphereAbove", Kind::Sphere, {0, 5, 0}, {0.6f, 0, 0}, {0, 1, 0}, 100, true, 4.2f, {0.6f, 4.2f, 0},
                {0.6f, -0.8f, 0}},
        RayCase{"SphereMissed", Kind::Sphere, {0, 5, 0}, {1.2f, 0, 0}, {0, 1, 0}, 100, false, 0, {}, {}},
        RayCase{"CapsuleCap", Kind::Capsule, {0, 10, 0}, {0, 0, 0}, {0, 1, 0}, 100, true, 8.5f, {0, 8.5f, 0}, {0, -1, 0}},
        RayCase{"CapsuleSide", Kind::Capsule, {0, 0, 6}, {0, 0.9f, 0}, {0, 0, 1}, 100, true, 5.5f, {0, 0.9f, 5.5f},
                {0, 0, -1}},
        RayCase{"CapsuleInfiniteRay", Kind::Capsule, {0, 0, 60}, {0, 0, 0}, {0, 0, 1}, Physics::Infinity, true, 59.5f,
                {0, 0, 59.5f}, {0, 0, -1}}),
    [](const ::testing::TestParamInfo<RayCase>& info) { return info.param.name; });

// The farthest box is made first, so the order of creation cannot give the right answer by chance.
// The capsule's centre is only 5 away but lies behind the start, so it also checks that a ray runs
// one way.
TEST_F(Raycast, NearestOfSeveralWins) {
    Box("Far", {0, 0, 20}, {2, 2, 2});
    Sphere("Near", {0, 0, 10}, 1);
    Capsule("Behind", {0, 0, -5}, 0.5f, 2);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, hit));
    EXPECT_EQ(hit.gameObject()->name, "Near");
    EXPECT_NEAR(hit.distance, 9, 1e-4);
}

// The box on the ignored layer is the nearest of the three, with its face at 2.5, so it would win
// the first cast if the mask alone decided. Naming that layer explicitly does not bring it back,
// and an empty mask finds nothing.
TEST_F(Raycast, MaskExcludesLayersAndLayerTwoIsNeverHit) {
    Box("OnLayer5", {0, 0, 5}, {1, 1, 1}, 5);
    Box("IgnoreRaycast", {0, 0, 3}, {1, 1, 1}, Physics::IgnoreRaycastLayer);
    Box("OnLayer7", {0, 0, 10}, {1, 1, 1}, 7);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, hit));
    EXPECT_EQ(hit.gameObject()->name, "OnLayer5");  // layer 2 is not seen even by an all-layers mask
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, 1u << 7, hit));
    EXPECT_EQ(hit.gameObject()->name, "OnLayer7");
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, 1u << 2, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, 0, hit));
}

// Both casts follow the same line and differ only in the trailing argument. The trigger's face at
// 4.5 answers when it is left out, and Ignore lets the ray through to the wall.
TEST_F(Raycast, TriggersAreHitByDefaultAndCanBeSkipped) {
    Box("Trigger", {0, 0, 5}, {1, 1, 1}).SetIsTrigger(true);
    Box("Wall", {0, 0, 10}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::DefaultRaycastLayers, hit));
    EXPECT_EQ(hit.gameObject()->name, "Trigger");
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::DefaultRaycastLayers, hit,
                                 host::QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject()->name, "Wall");
}

// Covers two separate switches, the collider's own and its object's. No step runs between a switch
// and the cast after it, so the query itself has to take notice, both when a collider goes and
// when it comes back.
TEST_F(Raycast, DisabledColliderAndInactiveObjectAreNotHit) {
    auto& near = Box("Near", {0, 0, 5}, {1, 1, 1});
    auto& middle = Box("Middle", {0, 0, 7}, {1, 1, 1});
    Box("Far", {0, 0, 10}, {1, 1, 1});
    near.SetEnabled(false);
    middle.gameObject().SetActive(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, hit));
    EXPECT_EQ(hit.gameObject()->name, "Far");
    near.SetEnabled(true);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, hit));
    EXPECT_EQ(hit.gameObject()->name, "Near");
}

// The wall stands straight ahead with its face at 4.5, so each cast would hit if its one bad
// argument were good. NaN needs cases of its own in direction, origin and limit: it compares false
// with everything, so a check such as "less than zero" lets it pass.
TEST_F(Raycast, ZeroOrBrokenInputHitsNothing) {
    Box("Wall", {0, 0, 5}, {1, 1, 1});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100, Physics::AllLayers, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, -1, Physics::AllLayers, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, NAN}, 100, Physics::AllLayers, hit));
    EXPECT_FALSE(Physics::Raycast({NAN, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, NAN, Physics::AllLayers, hit));
}

// The order matters here: the first cast is made before World() is called, the second after it
// with no collider added.
TEST_F(Raycast, NoWorldOrEmptyWorldHitsNothing) {
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, hit));
    World();
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, hit));
}

// The ray starts at the sphere's centre and leaves its surface at distance 1. That way out must
// not count as a hit, otherwise an object casting from within its own collider would find itself.
TEST_F(Raycast, StartingInsideAColliderSeesWhatLiesBeyond) {
    Sphere("Self", {0, 0, 0}, 1);
    Box("Ahead", {0, 0, 5}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, hit));
    EXPECT_EQ(hit.gameObject()->name, "Ahead");
}

// No step runs after either move, so the cast has to pick up the new pose by itself. The unit box
// at z = 20 has its face at 19.5, and at x = 3 it spans 2.5 to 3.5, clear of a ray along x = 0.
TEST_F(Raycast, MovingATransformMovesItsColliderBeforeTheNextQuery) {
    auto& box = Box("Mover", {0, 0, 5}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, hit));
    box.transform().SetPosition({0, 0, 20});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, hit));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-4);
    box.transform().SetPosition({3, 0, 0});  // out of the ray's way
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, hit));
}

// Only the parent's transform is touched, so the child's collider must notice a change above it.
// The child keeps its offset of 5: with the parent at 10 it stands at 15, and its face is at 14.5.
// The hit names the child, which holds the collider.
TEST_F(Raycast, AChildColliderFollowsItsParent) {
    host::Object& parent = Make("Parent", {0, 0, 0});
    host::Object& child = Make("Child", {0, 0, 5}, 0, &parent.transform());
    child.AddComponent<host::BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4);
    parent.transform().SetPosition({0, 0, 10});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, hit));
    EXPECT_NEAR(hit.distance, 14.5f, 1e-4);
    EXPECT_EQ(hit.gameObject(), &child);
}

// Every step moves a body's colliders, its own, a turned child's and a carried trigger, whether
// the step is followed by a query or the shape is read first, for several steps with no query.
TEST_F(Raycast, ABodysCollidersAreWhereEachStepLeavesIt) {
    // The ball has a layer to itself because the arm and the sensor travel close to it on layer 0
    // and could otherwise meet the ray first.
    constexpr int BALL_LAYER = 8;
    auto& ball = Sphere("Ball", {0, 10, 0}, 0.5f, BALL_LAYER);
    // With the centre off the object's origin, the body's turning moves the shape as well as its
    // travel. A shape that followed the position alone would end up in the wrong place.
    ball.SetCenter({0.5f, 0, 0});
    auto& body = ball.gameObject().AddComponent<host::Rigidbody>();
    host::Object& arm = Make("Arm", {0, 10, 1}, 0, &ball.transform());
    arm.transform().SetRotation(host::math::Euler(0, 30, 20));
    auto& box = arm.AddComponent<host::BoxCollider>();
    box.SetCenter({0, 0.25f, 0});
    host::Object& sensorObject = Make("Sensor", {0, 10, -1}, 0, &ball.transform());
    auto& sensor = sensorObject.AddComponent<host::CapsuleCollider>();
    sensor.SetIsTrigger(true);
    body.SetVelocity({1, 0, 0});
    body.SetAngularVelocity({1, 2, 3});
    // The two arrays go together by index: each entry of centres is the local centre of the
    // collider at the same place. The sensor's centre was not set, so its entry is zero.
    const host::Collider* colliders[] = {&ball, &box, &sensor};
    const Vector3 centres[] = {{0.5f, 0, 0}, {0, 0.25f, 0}, {0, 0, 0}};
    // The shown pose is the step's own, so the transforms tell where the shapes should be.
    auto expectPlaced = [&](int step) {
        for (int i = 0; i < 3; ++i) {
            const host::Transform& t = colliders[i]->transform();
            // Reads the shape straight from the collider, without a query before it on the steps
            // that cast no ray. Two axes are enough to check the turn, since they fix the third
            // one of a rotation.
            const host::WorldShape& shape = colliders[i]->worldShape();
            SCOPED_TRACE(t.gameObject().name + " after step " + std::to_string(step));
            ExpectNear(shape.center, t.TransformPoint(centres[i]));
            ExpectNear(shape.basis[0], t.right());
            ExpectNear(shape.basis[1], t.up());
        }
    };
    RaycastHit hit;
    for (int step = 1; step <= 9; ++step) {
        Steps(1);
        // These steps are left unobserved, so the checks at 5 and 9 each come after two steps that
        // nobody looked at. Of the rest, 2 and 6 cast a ray before reading the shapes, while 1, 5
        // and 9 read the shapes first.
        if (step == 3 || step == 4 || step == 7 || step == 8) continue;
        if (step % 2 == 0) {
            // The ray is aimed through where the transform puts the ball's centre, from 20 in
            // front along z. It must meet the surface one radius, 0.5, before that point.
            const Vector3 at = ball.transform().TransformPoint({0.5f, 0, 0});
            ASSERT_TRUE(Physics::Raycast(at + Vector3{0, 0, -20}, {0, 0, 1}, 100, 1u << BALL_LAYER, hit));
            EXPECT_EQ(hit.collider, &ball);
            ExpectNear(hit.point, at - Vector3{0, 0, 0.5f}, 1e-3f);
        }
        expectPlaced(step);
    }
}

// The collider's centre is scaled along with its size: -1 becomes -2, so the box is centred at z =
// 8 and its face is at 8 - 1 = 7. After the quarter turn that offset points along -x, the centre
// is at x = -2 and the face at -3, which is 7 from a start at -10.
TEST_F(Raycast, ScaleAndCentreShapeTheCollider) {
    auto& box = Box("Scaled", {0, 0, 10}, {1, 1, 1});
    box.SetCenter({0, 0, -1});
    box.transform().SetLocalScale({2, 2, 2});  // a 2-unit box centred 2 units nearer
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, hit));
    EXPECT_NEAR(hit.distance, 7, 1e-4);
    box.transform().SetRotation(host::math::Euler(0, 90, 0));  // the centre turns with the object
    ASSERT_TRUE(Physics::Raycast({-10, 0, 10}, {1, 0, 0}, 100, Physics::AllLayers, hit));
    EXPECT_NEAR(hit.distance, 7, 1e-4);
}

// Both changes are made on a live collider with no step before the cast. A depth of 4 brings the
// face from 9.5 to 10 - 2 = 8, so an answer from the old shape would show.
TEST_F(Raycast, ChangingTheSizeOrLayerTakesEffect) {
    auto& box = Box("Wall", {0, 0, 10}, {1, 1, 1});
    box.SetSize({1, 1, 4});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, hit));
    EXPECT_NEAR(hit.distance, 8, 1e-4);
    box.gameObject().SetLayer(Physics::IgnoreRaycastLayer);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, hit));
}

// The counterpart to the table's null body: when the collider's object carries a Rigidbody, the
// hit reports it next to the collider.
TEST_F(Raycast, ReportsTheBodyOfABodyCollider) {
    auto& sphere = Sphere("Ball", {0, 0, 5}, 1);
    auto& body = sphere.gameObject().AddComponent<host::Rigidbody>();
    body.SetIsKinematic(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, hit));
    EXPECT_EQ(hit.rigidbody, &body);
    EXPECT_EQ(hit.collider, &sphere);
    EXPECT_NEAR(hit.distance, 4, 1e-4);
}

// A filtered cast passes through what its filter refuses within the one walk: the refused
// collider must neither answer nor cut the reach short for what lies behind it.
TEST_F(Raycast, AFilterLooksThroughWhatItRefuses) {
    // Along x = 0.6 from z = -5 the three are met in the order they are made: this box's face at z
    // = 1 is 6 away, the sphere 7.7 and the last box 13. Shortening the walk's reach to the
    // refused 6 would lose both of the others.
    Box("Refused", {0.6f, 0, 2}, {2, 2, 2});
    // Overlapping the refused box, so a ray restarted inside that box would not see its face.
    Sphere("Accepted", {0, 0, 3.5f}, 1);
    Box("Behind", {0, 0, 9}, {2, 2, 2});
    const auto notRefused = [](const host::Collider& c) { return c.gameObject().name != "Refused"; };
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.6f, 0, -5}, {0, 0, 1}, 100, Physics::AllLayers, notRefused, hit));
    EXPECT_EQ(hit.gameObject()->name, "Accepted");
    EXPECT_NEAR(hit.distance, 7.7f, 1e-4);  // the sphere's face at z = 3.5 - 0.8
    ExpectNear(hit.point, {0.6f, 0, 2.7f});
    ExpectNear(hit.normal, {0.6f, 0, -0.8f});
    // The unfiltered cast meets the refused box first.
    ASSERT_TRUE(Physics::Raycast({0.6f, 0, -5}, {0, 0, 1}, 100, Physics::AllLayers, hit));
    EXPECT_EQ(hit.gameObject()->name, "Refused");
    // The reach still holds for the accepted one.
    EXPECT_FALSE(Physics::Raycast({0.6f, 0, -5}, {0, 0, 1}, 7.6f, Physics::AllLayers, notRefused, hit));

    // Now two colliders in a row are refused, and the walk still has to go on to the third, with
    // its face at z = 8.
    const auto onlyBehind = [](const host::Collider& c) { return c.gameObject().name == "Behind"; };
    ASSERT_TRUE(Physics::Raycast({0.6f, 0, -5}, {0, 0, 1}, 100, Physics::AllLayers, onlyBehind, hit));
    EXPECT_EQ(hit.gameObject()->name, "Behind");
    EXPECT_NEAR(hit.distance, 13, 1e-4);

    const auto none = [](const host::Collider&) { return false; };
    // The hit still holds the last answer. Clearing it first lets the check below show that a cast
    // refused everywhere writes no collider into it.
    hit = RaycastHit{};
    EXPECT_FALSE(Physics::Raycast({0.6f, 0, -5}, {0, 0, 1}, 100, Physics::AllLayers, none, hit));
    EXPECT_EQ(hit.collider, nullptr);
}

// The filter is asked only about colliders the ray hits on its mask's layers (triggers only when
// the cast sees them), and the mask and triggers still decide what is never hit.
TEST_F(Raycast, AFilterIsAskedOnlyAboutCollidersTheRayHitsAndMaySee) {
    // The ray from z = -5 would reach this box after 6, the trigger after 8 and the wall after 12.
    // The box named Aside spans x from 4 to 6 and is never on its line.
    Box("Masked", {0, 0, 2}, {2, 2, 2}, 7);
    Box("Trigger", {0, 0, 4}, {2, 2, 2}).SetIsTrigger(true);
    Box("Aside", {5, 0, 6}, {2, 2, 2});
    Box("Wall", {0, 0, 8}, {2, 2, 2});
    std::vector<std::string> asked;
    // Accepts whatever it is given and writes down the name, so the list shows which colliders got
    // as far as the filter.
    const auto everything = [&asked](const host::Collider& c) {
        asked.push_back(c.gameObject().name);
        return true;
    };
    const host::LayerMask notSeven = Physics::DefaultRaycastLayers & ~(1u << 7);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, 100, notSeven, everything, hit,
                                 host::QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject()->name, "Wall");
    // The whole list is compared, so the wall must be asked about exactly once and the masked box,
    // the ignored trigger and the one aside not at all.
    EXPECT_EQ(asked, std::vector<std::string>{"Wall"});

    asked.clear();
    ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, 100, notSeven, everything, hit));
    EXPECT_EQ(hit.gameObject()->name, "Trigger");
    ASSERT_FALSE(asked.empty());
    // Only the first question is fixed here, since this test leaves open whether the wall behind
    // the trigger is asked about too. What must hold is that the masked box and the one off the
    // line do not appear.
    EXPECT_EQ(asked.front(), "Trigger");
    EXPECT_TRUE(std::find(asked.begin(), asked.end(), "Masked") == asked.end());
    EXPECT_TRUE(std::find(asked.begin(), asked.end(), "Aside") == asked.end());

    // A trigger refused is looked through like any other collider.
    const auto noTriggers = [](const host::Collider& c) { return !c.isTrigger(); };
    // With all layers allowed, the box on layer 7 is the nearest that is no trigger. The next cast
    // takes that layer away, and the ray passes both it and the refused trigger to reach the wall.
    ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, 100, Physics::AllLayers, noTriggers, hit));
    EXPECT_EQ(hit.gameObject()->name, "Masked");
    ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, 100, notSeven, noTriggers, hit));
    EXPECT_EQ(hit.gameObject()->name, "Wall");
}

TEST_F(Raycast, ADestroyedColliderIsGoneAfterTheFrame) {
    auto& box = Box("Wall", {0, 0, 10}, {1, 1, 1});
    host::Destroy(box.gameObject());
    // Destroying is followed by one step of the host before the cast. The test makes no claim
    // about what a query sees between the two.
    H().Step(0.02);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, hit));
}

// The walk through the broadphase tree must find what testing every shape on its own finds: a
// field of turned boxes, spheres and capsules, some on bodies, deep enough for a tree of several
// levels, crossed by rays in every octant and along the axes (zero direction components), from
// outside and from inside the field, with and without a limit, with and without a filter.
class RaycastField : public PhysicsTest {
protected:
    // Places 5 x 4 x 3 = 60 shapes on a grid 4 apart, shifted by up to 1.2 each way, so
    // neighbouring centres stay at least 1.6 apart along the grid. The seed is fixed so that a
    // failing ray can be run again against the same field.
    void BuildField() {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> jitter(-1.2f, 1.2f), angle(0, 360), size(0.8f, 2.5f);
        for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 4; ++y)
                for (int z = 0; z < 3; ++z) {
                    const Vector3 at{x * 4.0f - 8 + jitter(random), y * 4.0f - 6 + jitter(random),
                                     z * 4.0f - 4 + jitter(random)};
                    host::Collider* c = nullptr;
                    // The sum of the indices makes neighbours along each axis differ in kind. The
                    // names matter too, because a test below filters by "Sphere".
                    switch ((x + y + z) % 3) {
                    case 0: c = &Box("Box", at, {size(random), size(random), size(random)}); break;
                    case 1: c = &Sphere("Sphere", at, size(random)); break;
                    // The diameter stays within 2.5 and the height is at least 1 + 2 * 0.8 = 2.6,
                    // so each capsule keeps a straight part and does not shrink to a ball.
                    case 2: c = &Capsule("Capsule", at, size(random) * 0.5f, 1 + size(random) * 2); break;
                    }
                    c->transform().SetRotation(host::math::Euler(angle(random), angle(random), angle(random)));
                    // Since 7 and 5 share no factor, each row along x gets exactly one body, 12 in
                    // all. They are kinematic so that gravity does not pull them away during the
                    // step that follows.
                    if ((x * 7 + y * 3 + z) % 5 == 0) c->gameObject().AddComponent<host::Rigidbody>().SetIsKinematic(true);
                    field.push_back(c);
                }
        Steps(1);
    }

    // The nearest entry of every shape tested one by one, of those `accepted` keeps.
    template <class Accepted>
    const host::Collider* Nearest(const Vector3& origin, const Vector3& unit, float maxDistance, float& distance,
                                  const Accepted& accepted) const {
        const host::Collider* nearest = nullptr;
        for (const host::Collider* c : field) {
            if (!accepted(*c)) continue;
            host::ShapeRayHit h;
            // This tests the shape directly, with no tree in between, which is what makes it a
            // fair reference. It is given a direction of length 1, so the distances can be
            // compared with those of the world's cast.
            if (!host::RayShape(c->worldShape(), origin, unit, maxDistance, h)) continue;
            // On equal distances the earlier entry of the list stays. The distance is read only
            // once something has been found, so the caller's starting value does not matter, and
            // it is left untouched when nothing is hit.
            if (nearest && h.distance >= distance) continue;
            nearest = c;
            distance = h.distance;
        }
        return nearest;
    }

    // Borrowed pointers in the order of creation. That order is a rule and not a convenience:
    // Nearest settles ties by it, and the tile test expects the world to do the same.
    std::vector<host::Collider*> field;
};

TEST_F(RaycastField, TheTreeWalkFindsWhatEveryShapeAloneFinds) {
    BuildField();
    const Vector3 origins[] = {{0, 0, 0}, {-20, 1, 0.5f}, {15, -12, 9}, {0.3f, 14, -10}, {-2, -2, 2}};
    const float limits[] = {Physics::Infinity, 9};
    const auto everything = [](const host::Collider&) { return true; };
    const auto noSpheres = [](const host::Collider& c) { return c.gameObject().name != "Sphere"; };
    int hits = 0, rays = 0, pastASphere = 0;
    for (const Vector3& origin : origins)
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dz = -1; dz <= 1; ++dz) {
                    if (!dx && !dy && !dz) continue;
                    // Along the axes and diagonals, and a little off them so that no component is zero.
                    for (const float skew : {0.0f, 0.13f}) {
                        const Vector3 direction{dx + skew, dy - skew * 0.5f, dz + skew * 0.25f};
                        // Only the reference gets the unit vector. The world is handed the raw
                        // direction and has to normalise it itself.
                        const Vector3 unit = direction / glm::length(direction);
                        for (const float limit : limits) {
                            SCOPED_TRACE(::testing::Message() << "from (" << origin.x << ", " << origin.y << ", "
                                                              << origin.z << ") along (" << direction.x << ", "
                                                              << direction.y << ", " << direction.z << ") within "
                                                              << limit);
                            float expected = 0;
                            const host::Collider* want = Nearest(origin, unit, limit, expected, everything);
                            RaycastHit hit;
                            const bool got = Physics::Raycast(origin, direction, limit, Physics::AllLayers, hit);
                            // Comes to 5 starts x 26 directions x 2 skews x 2 limits = 520 rays,
                            // the base for the two bounds on hits at the end.
                            ++rays;
                            // An assertion here ends the whole test at the first disagreement, so
                            // the code below may take it that the cast and the reference both hit
                            // or both missed.
                            ASSERT_EQ(got, want != nullptr);
                            if (got) {
                                ++hits;
                                EXPECT_EQ(hit.collider, want);
                                EXPECT_NEAR(hit.distance, expected, 1e-4f);
                            }
                            // Spheres refused: the walk goes on past them, however the tree holds them.
                            float filteredExpected = 0;
                            const host::Collider* filteredWant =
                                Nearest(origin, unit, limit, filteredExpected, noSpheres);
                            const bool filteredGot =
                                Physics::Raycast(origin, direction, limit, Physics::AllLayers, noSpheres, hit);
                            ASSERT_EQ(filteredGot, filteredWant != nullptr);
                            if (!filteredGot) continue;
                            // Counts the rays whose nearest shape was a sphere and which still
                            // found something after it was refused. Without any of these the
                            // filtered half would prove little.
                            if (want && want->gameObject().name == "Sphere") ++pastASphere;
                            EXPECT_EQ(hit.collider, filteredWant);
                            EXPECT_NEAR(hit.distance, filteredExpected, 1e-4f);
                        }
                    }
                }
    // The field is dense enough that most rays meet something, and sparse enough that some pass.
    EXPECT_GT(hits, rays / 5);
    EXPECT_LT(hits, rays);
    EXPECT_GT(pastASphere, 0) << "some rays must find something behind a refused sphere";
}

// Unit tiles that touch face to face, two deep: rays along their edges and through their corners
// meet two or four tiles at exactly the same distance, some start inside a tile, some come from
// far off. The walk must answer what every tile alone answers, to the bit, the first tile made
// winning a tie; also when a filter refuses every other tile, nearer ones and tied ones included.
TEST_F(RaycastField, TiesStartsInsideAndLongRaysAnswerAsEveryShapeAlone) {
    // Makes 72 tiles filling x and z from -3 to 3 and y from 10 to 12. The loop order decides who
    // wins a tie: a ray straight up from the origin meets four tiles at distance 10, and the one
    // at x = -1, z = -1 was made first.
    for (int y = 0; y < 2; ++y)
        for (int x = -3; x < 3; ++x)
            for (int z = -3; z < 3; ++z)
                field.push_back(&Box("Tile", {x + 0.5f, 10.5f + y, z + 0.5f}, {1, 1, 1}));
    Steps(1);
    const auto everything = [](const host::Collider&) { return true; };
    const auto checkered = [](const host::Collider& c) {
        const Vector3 p = glm::floor(c.transform().position());
        // Tiles that share a face have sums of different parity, so exactly one of the two is
        // refused. Masking the lowest bit also works for negative sums, where a remainder could be
        // -1.
        return ((static_cast<int>(p.x) + static_cast<int>(p.y) + static_cast<int>(p.z)) & 1) == 0;
    };
    const Vector3 origins[] = {{0, 0, 0},        {0.5f, 0, 0},     {0.3f, 0, 0.7f},  {-2, 5, 1},
                               {0.5f, 10.5f, 0.5f}, {0.25f, 11.9f, -1.4f}, {-20, 10.5f, 0}, {0, 880, 0},
                               {0.5f, -880, -0.5f}, {3, 11, -3}};
    const Vector3 directions[] = {{0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {1, 0.2f, 0}, {0.3f, 1, -0.2f}};
    // The middle limit falls between the two layers for the start at y = -880: going up, the lower
    // tile is 890 away and refused by the filter, and the kept one above it is at 891, out of
    // reach. The last limit stops short of the tiles from y = 0, where they are 10 away.
    const float limits[] = {Physics::Infinity, 890.5f, 9.5f};
    int ties = 0, refusedNearer = 0, insideStarts = 0;
    for (const Vector3& origin : origins)
        for (const Vector3& direction : directions)
            for (const float limit : limits) {
                SCOPED_TRACE(::testing::Message() << "from (" << origin.x << ", " << origin.y << ", " << origin.z
                                                  << ") along (" << direction.x << ", " << direction.y << ", "
                                                  << direction.z << ") within " << limit);
                const Vector3 unit = direction / glm::length(direction);
                float nearest = 0;
                const host::Collider* want = Nearest(origin, unit, limit, nearest, everything);
                int atNearest = 0;
                for (const host::Collider* c : field) {
                    host::ShapeRayHit h;
                    // The exact comparison is what defines a tie here. A ray along x from (-20,
                    // 10.5, 0) runs in the plane between two tiles and meets both at x = -3, after
                    // 17. The check on want keeps the distance from being used when nothing was
                    // hit.
                    if (host::RayShape(c->worldShape(), origin, unit, limit, h) && want && h.distance == nearest)
                        ++atNearest;
                    if (host::ShapeContains(c->worldShape(), origin)) ++insideStarts;
                }
                if (atNearest > 1) ++ties;
                RaycastHit hit;
                ASSERT_EQ(Physics::Raycast(origin, direction, limit, Physics::AllLayers, hit), want != nullptr);
                if (want) {
                    EXPECT_EQ(hit.collider, want);
                    // Compared to the bit, unlike the field test above. With a tolerance, a walk
                    // that chose between tied tiles by slightly different arithmetic would go
                    // unnoticed.
                    EXPECT_EQ(hit.distance, nearest);
                }
                float kept = 0;
                const host::Collider* keptWant = Nearest(origin, unit, limit, kept, checkered);
                ASSERT_EQ(Physics::Raycast(origin, direction, limit, Physics::AllLayers, checkered, hit),
                          keptWant != nullptr);
                if (!keptWant) continue;
                // Whatever the filter keeps was also open to the unfiltered search, so a different
                // winner means that a refused tile was nearer, or tied and made earlier.
                if (want != keptWant) ++refusedNearer;
                EXPECT_EQ(hit.collider, keptWant);
                EXPECT_EQ(hit.distance, kept);
            }
    // The rays do meet what this test is about.
    EXPECT_GT(ties, 0);
    // These counts guard the test against its own setup: if the tiles, starts or directions are
    // changed so that a case no longer occurs, it fails here and does not pass on empty ground.
    EXPECT_GT(refusedNearer, 0);
    EXPECT_GT(insideStarts, 0);
}

}  // namespace
