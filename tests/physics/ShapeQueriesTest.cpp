// Exact ray and overlap tests on placed primitive shapes.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "host/physics/ShapeQueries.h"

using host::ShapeDesc;
using host::ShapeKind;
using host::ShapeRayHit;
using host::Vector3;
using host::WorldShape;

namespace {

// Places boxes, spheres and capsules in the world and checks ray hits, sphere overlaps and point
// containment against distances worked out by hand. The small builders describe a shape in its
// object's own space, WorldShape::Place gives it a position and rotation, and the query under test
// then runs on the placed shape alone, with no physics world and no stepping. Rays and overlaps
// are driven by tables of named cases, while the offset centre and containment have tests of their
// own.
ShapeDesc Box(Vector3 half) {
    ShapeDesc d;
    d.kind = ShapeKind::Box;
    // Measured from the centre, so Box({1, 2, 1}) is four units tall: a ray rising from y = -10
    // enters it at y = -2, after 8.
    d.halfExtents = half;
    return d;
}
ShapeDesc Sphere(float r) {
    ShapeDesc d;
    d.kind = ShapeKind::Sphere;
    d.radius = r;
    return d;
}
// The half segment runs from the middle to a cap's centre, and the cap adds the radius:
// Capsule(0.5f, 1, 1) reaches 1.5 along y. Axis 0 is x and 1 is y.
ShapeDesc Capsule(float r, float halfSegment, int axis) {
    ShapeDesc d;
    d.kind = ShapeKind::Capsule;
    d.radius = r;
    d.halfSegment = halfSegment;
    d.axis = axis;
    return d;
}

struct RayCase {
    // Becomes part of the test's name, so it must be unique in its table and hold no spaces or
    // punctuation.
    std::string name;
    ShapeDesc shape;
    Vector3 position;
    Vector3 eulerDegrees;
    // The direction may have any length but zero, as the test normalizes it.
    Vector3 origin, direction;
    // Inclusive: a face 9 away is hit with a limit of 9 and missed with 8.999.
    float maxDistance;
    bool hits;
    // This and the normal are read only when a hit is expected, so misses leave them zero.
    float distance;
    Vector3 normal;
};

class RayShapeCases : public ::testing::TestWithParam<RayCase> {};

TEST_P(RayShapeCases, EntryDistanceAndNormal) {
    const RayCase& c = GetParam();
    const WorldShape w = WorldShape::Place(c.shape, c.position, host::math::Euler(c.eulerDegrees));
    ShapeRayHit hit;
    // With a unit direction the distance comes out in world units: {1, 1, 0} enters the diagonal
    // case's box at y = 9.5, which is 9.5 * S2 along the ray.
    const bool got = host::RayShape(w, c.origin, glm::normalize(c.direction), c.maxDistance, hit);
    ASSERT_EQ(got, c.hits);
    if (!c.hits) return;
    // Tight for the far sphere: near 900 neighbouring floats are already about 6e-5 apart.
    EXPECT_NEAR(hit.distance, c.distance, 1e-4);
    EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-4);
    EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-4);
    EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-4);
}

const float S2 = std::sqrt(2.0f);

// Off-centre hits follow from Pythagoras: 0.6 beside the middle of a unit sphere leaves sqrt(1 -
// 0.36) = 0.8, so a sphere at 10 is met at 9.2 with normal {0.6, 0, -0.8}. The capsule's cap
// repeats this at y = 1.6, which is 0.6 above the cap's centre. The box turned by 45 degrees has
// its edge S2 before its centre, and its face recedes by 0.5 for a ray 0.5 to the side. A ray
// starting inside a shape counts as a miss. The infinite limits check that a miss stays a miss
// when no finite range can reject it.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RayShapeCases,
    ::testing::Values(
        RayCase{"BoxFaceHeadOn", Box({1, 1, 1}), {0, 0, 10}, {0, 0, 0}, {0, 0, 0}, {0, 0, 1}, 100, true, 9, {0, 0, -1}},
        RayCase{"BoxFromBelow", Box({1, 2, 1}), {0, 0, 0}, {0, 0, 0}, {0.5f, -10, 0.2f}, {0, 1, 0}, 100, true, 8, {0, -1, 0}},
        RayCase{"BoxTurned45OffsetRayMeetsAFace", Box({1, 1, 1}), {0, 0, 10}, {0, 45, 0}, {0.5f, 0, 0}, {0, 0, 1}, 100,
                true, 10 - S2 + 0.5f, {S2 / 2, 0, -S2 / 2}},
        RayCase{"BoxMissedBeside", Box({1, 1, 1}), {0, 0, 10}, {0, 0, 0}, {1.5f, 0, 0}, {0, 0, 1}, 100, false, 0, {}},
        RayCase{"BoxBehindTheOrigin", Box({1, 1, 1}), {0, 0, -10}, {0, 0, 0}, {0, 0, 0}, {0, 0, 1}, 100, false, 0, {}},
        RayCase{"BoxStartingInsideIsNotHit", Box({1, 1, 1}), {0, 0, 0}, {0, 0, 0}, {0, 0, 0.5f}, {0, 0, 1}, 100, false, 0, {}},
        RayCase{"BoxExactlyAtTheLimit", Box({1, 1, 1}), {0, 0, 10}, {0, 0, 0}, {0, 0, 0}, {0, 0, 1}, 9, true, 9, {0, 0, -1}},
        RayCase{"BoxJustBeyondTheLimit", Box({1, 1, 1}), {0, 0, 10}, {0, 0, 0}, {0, 0, 0}, {0, 0, 1}, 8.999f, false, 0, {}},
        RayCase{"BoxParallelInsideASlab", Box({1, 1, 1}), {10, 0, 0}, {0, 0, 0}, {0, 0.5f, 0}, {1, 0, 0}, 100, true, 9, {-1, 0, 0}},
        RayCase{"BoxDiagonal", Box({1, 1, 1}), {10, 10.5f, 0}, {0, 0, 0}, {0, 0, 0}, {1, 1, 0}, 100, true, 9.5f * S2, {0, -1, 0}},
        RayCase{"SphereHeadOn", Sphere(2), {0, 0, 10}, {0, 0, 0}, {0, 0, 0}, {0, 0, 1}, 100, true, 8, {0, 0, -1}},
        RayCase{"SphereGrazingOffCentre", Sphere(1), {0, 0, 10}, {0, 0, 0}, {0.6f, 0, 0}, {0, 0, 1}, 100, true, 9.2f, {0.6f, 0, -0.8f}},
        RayCase{"SphereMissed", Sphere(1), {0, 0, 10}, {0, 0, 0}, {1.01f, 0, 0}, {0, 0, 1}, 100, false, 0, {}},
        RayCase{"SphereStartingInsideIsNotHit", Sphere(1), {0, 0, 0}, {0, 0, 0}, {0, 0, 0.2f}, {0, 0, 1}, 100, false, 0, {}},
        RayCase{"SphereFarAwayKeepsItsDigits", Sphere(0.5f), {0, 0, 900}, {0, 0, 0}, {0.3f, 0, 0}, {0, 0, 1}, 1000, true,
                899.6f, {0.6f, 0, -0.8f}},
        RayCase{"CapsuleSide", Capsule(0.5f, 1, 1), {0, 0, 10}, {0, 0, 0}, {0, 0.7f, 0}, {0, 0, 1}, 100, true, 9.5f, {0, 0, -1}},
        RayCase{"CapsuleTopCap", Capsule(0.5f, 1, 1), {0, 0, 0}, {0, 0, 0}, {0, 10, 0}, {0, -1, 0}, 100, true, 8.5f, {0, 1, 0}},
        RayCase{"CapsuleCapOffAxis", Capsule(1, 1, 1), {0, 0, 10}, {0, 0, 0}, {0, 1.6f, 0}, {0, 0, 1}, 100, true, 9.2f, {0, 0.6f, -0.8f}},
        RayCase{"CapsuleAlongX", Capsule(0.5f, 2, 0), {0, 0, 0}, {0, 0, 0}, {-10, 0, 0}, {1, 0, 0}, 100, true, 7.5f, {-1, 0, 0}},
        RayCase{"CapsuleTiltedByItsObject", Capsule(0.5f, 1, 1), {0, 0, 0}, {0, 0, 90}, {10, 0, 0}, {-1, 0, 0}, 100, true,
                8.5f, {1, 0, 0}},
        RayCase{"CapsuleStartingInsideIsNotHit", Capsule(0.5f, 1, 1), {0, 0, 0}, {0, 0, 0}, {0, 1.2f, 0}, {0, 0, 1}, 100,
                false, 0, {}},
        RayCase{"CapsuleMissedAboveTheCap", Capsule(0.5f, 1, 1), {0, 0, 10}, {0, 0, 0}, {0, 1.51f, 0}, {0, 0, 1}, 100,
                false, 0, {}},
        RayCase{"CapsuleMissedWithoutALimit", Capsule(0.5f, 1, 1), {0, 0, 10}, {0, 0, 0}, {0, 1.51f, 0}, {0, 0, 1},
                INFINITY, false, 0, {}},
        RayCase{"CapsuleBehindWithoutALimit", Capsule(0.5f, 1, 1), {0, 0, -10}, {0, 0, 0}, {0, 0, 0}, {0, 0, 1},
                INFINITY, false, 0, {}},
        RayCase{"CapsuleSideWithoutALimit", Capsule(0.5f, 1, 1), {0, 0, 10}, {0, 0, 0}, {0, 0.7f, 0}, {0, 0, 1},
                INFINITY, true, 9.5f, {0, 0, -1}}),
    [](const ::testing::TestParamInfo<RayCase>& info) { return info.param.name; });

TEST(ShapeCentre, OffsetCentreTurnsWithTheObject) {
    ShapeDesc d = Box({0.5f, 0.5f, 0.5f});
    d.center = {0, 0, 2};  // two units ahead of the object
    // The box's centre lands at x = 2 and its near face at 2.5, so the ray from x = 10 travels
    // 7.5. If the offset did not turn, the box would stay around z = 2 and the ray would miss.
    const WorldShape w = WorldShape::Place(d, {0, 0, 0}, host::math::Euler(0, 90, 0));  // ahead is now +x
    ShapeRayHit hit;
    ASSERT_TRUE(host::RayShape(w, {10, 0, 0}, {-1, 0, 0}, 100, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4);
    EXPECT_NEAR(hit.normal.x, 1, 1e-4);
}

struct OverlapCase {
    std::string name;
    ShapeDesc shape;
    Vector3 eulerDegrees;
    // The sphere's centre; the shape itself stays at the world origin and is only turned.
    Vector3 centre;
    float radius;
    bool overlaps;
};

class SphereOverlapCases : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(SphereOverlapCases, TouchingCounts) {
    const OverlapCase& c = GetParam();
    const WorldShape w = WorldShape::Place(c.shape, {0, 0, 0}, host::math::Euler(c.eulerDegrees));
    EXPECT_EQ(host::SphereOverlapsShape(w, c.centre, c.radius), c.overlaps);
}

// The corner cases bracket the gap from {2, 2, 0} to the edge at {1, 1, 0}, about 1.414. Both
// turned cases would give the opposite answer if the rotation were ignored: the turned edge
// reaches x = 1.414, 0.486 from the sphere's centre, where an unturned face would be 0.9 away.
INSTANTIATE_TEST_SUITE_P(
    Shapes, SphereOverlapCases,
    ::testing::Values(OverlapCase{"BoxFaceTouching", Box({1, 1, 1}), {}, {3, 0, 0}, 2, true},
                      OverlapCase{"BoxFaceApart", Box({1, 1, 1}), {}, {3.01f, 0, 0}, 2, false},
                      OverlapCase{"BoxCornerApart", Box({1, 1, 1}), {}, {2, 2, 0}, 1.4f, false},
                      OverlapCase{"BoxCornerReached", Box({1, 1, 1}), {}, {2, 2, 0}, 1.42f, true},
                      OverlapCase{"BoxTurnedCornerReached", Box({1, 1, 1}), {0, 45, 0}, {1.9f, 0, 0}, 0.5f, true},
                      OverlapCase{"BoxTurnedFaceApart", Box({1, 1, 1}), {0, 45, 0}, {1.9f, 0, 1.9f}, 1.6f, false},
                      OverlapCase{"SphereInsideABox", Box({5, 5, 5}), {}, {1, 1, 1}, 0.1f, true},
                      OverlapCase{"SphereSphere", Sphere(1), {}, {0, 2.5f, 0}, 1.5f, true},
                      OverlapCase{"SphereSphereApart", Sphere(1), {}, {0, 2.5f, 0}, 1.4f, false},
                      OverlapCase{"CapsuleNearTheCap", Capsule(0.5f, 1, 1), {}, {0, 2.4f, 0}, 1, true},
                      OverlapCase{"CapsuleBesideTheSide", Capsule(0.5f, 1, 1), {}, {1.6f, 0.5f, 0}, 1, false}),
    [](const ::testing::TestParamInfo<OverlapCase>& info) { return info.param.name; });

TEST(ShapeContains, InsideIsStrict) {
    const WorldShape box = WorldShape::Place(Box({1, 1, 1}), {0, 0, 0}, host::math::Identity());
    EXPECT_TRUE(host::ShapeContains(box, {0.99f, 0, 0}));
    // A point exactly on the face is outside, whereas a sphere that just touches a face does
    // overlap.
    EXPECT_FALSE(host::ShapeContains(box, {1, 0, 0}));
    const WorldShape capsule = WorldShape::Place(Capsule(0.5f, 1, 1), {0, 0, 0}, host::math::Identity());
    EXPECT_TRUE(host::ShapeContains(capsule, {0, 1.4f, 0}));
    // Below the tip and within a radius of the axis, yet outside the rounded cap: it lies
    // sqrt(0.16 + 0.16), about 0.57, from the cap's centre.
    EXPECT_FALSE(host::ShapeContains(capsule, {0.4f, 1.4f, 0}));
}

}  // namespace
