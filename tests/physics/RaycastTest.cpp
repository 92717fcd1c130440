// Ray casts through the host's world: nearest hit, layers and masks, triggers, disabled
// colliders, moving transforms, scale, and the edge cases that must not crash.

#include "PhysicsTestSupport.h"

using namespace physicstest;
using host::Physics;
using host::RaycastHit;
using host::Vector3;

namespace {

class Raycast : public PhysicsTest {};

enum class Kind { Box, Sphere, Capsule };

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

class RaycastCases : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastCases, NearestHitPointNormalDistance) {
    const RayCase& c = GetParam();
    switch (c.kind) {
    case Kind::Box: Box("Target", c.position, {2, 2, 2}); break;
    case Kind::Sphere: Sphere("Target", c.position, 1); break;
    case Kind::Capsule: Capsule("Target", c.position, 0.5f, 3); break;
    }
    RaycastHit hit;
    const bool got = Physics::Raycast(c.origin, c.direction, c.maxDistance, Physics::DefaultRaycastLayers, hit);
    ASSERT_EQ(got, c.hits);
    if (!c.hits) return;
    EXPECT_EQ(hit.gameObject()->name, "Target");
    EXPECT_NEAR(hit.distance, c.distance, 1e-4);
    ExpectNear(hit.point, c.point);
    ExpectNear(hit.normal, c.normal);
    EXPECT_EQ(hit.rigidbody, nullptr);
}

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

TEST_F(Raycast, NearestOfSeveralWins) {
    Box("Far", {0, 0, 20}, {2, 2, 2});
    Sphere("Near", {0, 0, 10}, 1);
    Capsule("Behind", {0, 0, -5}, 0.5f, 2);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, hit));
    EXPECT_EQ(hit.gameObject()->name, "Near");
    EXPECT_NEAR(hit.distance, 9, 1e-4);
}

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

TEST_F(Raycast, ZeroOrBrokenInputHitsNothing) {
    Box("Wall", {0, 0, 5}, {1, 1, 1});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100, Physics::AllLayers, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, -1, Physics::AllLayers, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, NAN}, 100, Physics::AllLayers, hit));
    EXPECT_FALSE(Physics::Raycast({NAN, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, NAN, Physics::AllLayers, hit));
}

TEST_F(Raycast, NoWorldOrEmptyWorldHitsNothing) {
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, hit));
    World();
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, hit));
}

TEST_F(Raycast, StartingInsideAColliderSeesWhatLiesBeyond) {
    Sphere("Self", {0, 0, 0}, 1);
    Box("Ahead", {0, 0, 5}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, hit));
    EXPECT_EQ(hit.gameObject()->name, "Ahead");
}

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

TEST_F(Raycast, ChangingTheSizeOrLayerTakesEffect) {
    auto& box = Box("Wall", {0, 0, 10}, {1, 1, 1});
    box.SetSize({1, 1, 4});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, hit));
    EXPECT_NEAR(hit.distance, 8, 1e-4);
    box.gameObject().SetLayer(Physics::IgnoreRaycastLayer);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, hit));
}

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

TEST_F(Raycast, ADestroyedColliderIsGoneAfterTheFrame) {
    auto& box = Box("Wall", {0, 0, 10}, {1, 1, 1});
    host::Destroy(box.gameObject());
    H().Step(0.02);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, hit));
}

}  // namespace
