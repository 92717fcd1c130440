// A fan of rays answers exactly what the world's own ray cast answers: for rays all round the
// place it was made for, from starts off to the side and further along the line, for rays it
// hands to the tree walk, and after the world changed under it.

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "host/physics/RayFan.h"

using namespace physicstest;
using host::Physics;
using host::RaycastHit;
using host::Vector3;

namespace {

constexpr float REACH = 60;

// The answer of the fan against the world's, to the last bit.
void ExpectSame(host::RayFan& fan, const Vector3& origin, const Vector3& direction, float maxDistance,
                host::LayerMask mask = Physics::AllLayers) {
    RaycastHit want, got;
    const bool wanted = Physics::Raycast(origin, direction, maxDistance, mask, want);
    ASSERT_EQ(fan.Raycast(origin, direction, maxDistance, mask, got), wanted);
    if (!wanted) return;
    EXPECT_EQ(got.collider, want.collider);
    EXPECT_EQ(got.distance, want.distance);
    EXPECT_EQ(got.point, want.point);
    EXPECT_EQ(got.normal, want.normal);
    EXPECT_EQ(got.rigidbody, want.rigidbody);
}

class RayFanField : public PhysicsTest {
protected:
    // Walls round the place, long and short, turned and upright, some on bodies; things close to
    // it and one that holds it, as a lancer's own collider does; a few off the plane.
    void BuildField(const Vector3& pivot, const Vector3& axis) {
        const host::Quaternion tilt = host::math::FromToRotation({0, 0, 1}, axis);
        auto place = [&](host::Collider& c, const Vector3& local, float turn) -> host::Collider& {
            c.transform().SetPosition(pivot + tilt * local);
            c.transform().SetRotation(tilt * host::math::Euler(0, 0, turn));
            return c;
        };
        place(Box("North", {}, {40, 1, 4}), {0, 20, 0}, 0);
        place(Box("South", {}, {40, 1, 4}), {0, -20, 0}, 0);
        place(Box("East", {}, {1, 40, 4}), {20, 0, 0}, 0);
        place(Box("West", {}, {1, 40, 4}), {-20, 0, 0}, 0);
        place(Box("Holder", {}, {0.6f, 3.5f, 0.6f}), {0, 0.5f, 0}, 0);
        std::mt19937 random(11);
        std::uniform_real_distribution<float> spot(-17, 17), turn(0, 360), size(0.3f, 3);
        for (int i = 0; i < 24; ++i) {
            const Vector3 at{spot(random), spot(random), i % 6 == 0 ? 3.0f : 0.0f};
            host::Collider* c = nullptr;
            switch (i % 3) {
            case 0: c = &Box("Box" + std::to_string(i), {}, {size(random), size(random), size(random)}); break;
            case 1: c = &Sphere("Sphere" + std::to_string(i), {}, size(random) * 0.5f); break;
            case 2: c = &Capsule("Capsule" + std::to_string(i), {}, size(random) * 0.3f, 1 + size(random)); break;
            }
            place(*c, at, turn(random));
            if (i % 5 == 0) c->gameObject().AddComponent<host::Rigidbody>().SetIsKinematic(true);
        }
        // Right next to the place, where a corner widens the most.
        place(Sphere("Close", {}, 0.2f), {0.9f, -0.4f, 0}, 0);
        Steps(1);
    }
};

struct FanCase {
    std::string name;
    Vector3 pivot, axis;
    Vector3 start;  // where rays start, in the plane's own frame before turning
    float spread;
};

class RayFanCases : public RayFanField, public ::testing::WithParamInterface<FanCase> {};

TEST_P(RayFanCases, EveryHeadingMeetsWhatTheTreeWalkMeets) {
    const FanCase& c = GetParam();
    const Vector3 axis = c.axis / glm::length(c.axis);
    BuildField(c.pivot, axis);
    host::RayFan fan(World(), c.pivot, axis, c.spread);
    const host::Quaternion tilt = host::math::FromToRotation({0, 0, 1}, axis);
    int hits = 0;
    for (float heading = 0.1f; heading < 360; heading += 0.7f) {
        SCOPED_TRACE(::testing::Message() << "heading " << heading);
        const host::Quaternion turn = tilt * host::math::AngleAxis(heading, {0, 0, 1});
        const Vector3 direction = turn * Vector3(0, 1, 0);
        const Vector3 origin = c.pivot + turn * c.start;
        RaycastHit hit;
        if (Physics::Raycast(origin, direction, REACH, Physics::AllLayers, hit)) ++hits;
        ExpectSame(fan, origin, direction, REACH);
        // Further along the same line, past what the first ray met.
        ExpectSame(fan, origin + direction * 6.5f, direction, REACH - 6.5f);
        // With a limit short of most walls.
        ExpectSame(fan, origin, direction, 4);
        // Handed to the tree walk: a start off to the side beyond the spread, a steep ray.
        ExpectSame(fan, origin + turn * Vector3(c.spread + 0.5f, 0, 0), direction, REACH);
        ExpectSame(fan, origin, direction + axis * 2.0f, REACH);
        // A start behind the place by more than the spread.
        ExpectSame(fan, c.pivot - direction * (c.spread + 0.3f), direction, REACH);
    }
    EXPECT_GT(hits, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Fans, RayFanCases,
    ::testing::Values(FanCase{"FromTheTip", {0, 0, 0}, {0, 0, 1}, {0, 1.5f, 0}, 1e-3f},
                      FanCase{"FromBesideTheTip", {2, -1, 0.5f}, {0, 0, 1}, {0.4f, 1.2f, 0}, 0.401f},
                      FanCase{"FromBehindTheCentre", {0, 0, 0}, {0, 0, 1}, {0, -0.5f, 0}, 0.501f},
                      FanCase{"TiltedPlane", {1, 1, 1}, {0.3f, -0.2f, 1}, {0.1f, 1.5f, 0}, 0.101f},
                      FanCase{"WideSpread", {0, 0, 0}, {0, 0, 1}, {0, 1.5f, 0}, 3}),
    [](const ::testing::TestParamInfo<FanCase>& info) { return info.param.name; });

// What changes after a fan was made must show in its next answer: the leaves it sorted move,
// go, come, or no longer count.
struct ChangeCase {
    std::string name;
    std::function<void(RayFanField&, host::BoxCollider& wall, host::BoxCollider& aside)> change;
};

class RayFanChanges : public RayFanField, public ::testing::WithParamInterface<ChangeCase> {
public:
    host::BoxCollider& MakeBox(const std::string& name, const Vector3& at, const Vector3& size) {
        return Box(name, at, size);
    }
    using PhysicsTest::Steps;
};

TEST_P(RayFanChanges, TheNextCastSeesTheChange) {
    auto& wall = Box("Wall", {0, 10, 0}, {4, 1, 4});
    auto& aside = Box("Aside", {12, 0, 0}, {1, 1, 1});
    Box("Back", {0, 18, 0}, {4, 1, 4});
    Steps(1);
    host::RayFan fan(World(), {0, 0, 0}, {0, 0, 1}, 1e-3f);
    const Vector3 origin{0, 1, 0}, direction{0, 1, 0};
    RaycastHit before;
    ASSERT_TRUE(fan.Raycast(origin, direction, REACH, Physics::DefaultRaycastLayers, before));
    ASSERT_EQ(before.collider, &wall);
    GetParam().change(*this, wall, aside);
    RaycastHit after;
    ASSERT_TRUE(fan.Raycast(origin, direction, REACH, Physics::DefaultRaycastLayers, after));
    // The change matters to this ray, and the fan answers as the world does.
    EXPECT_FALSE(after.collider == before.collider && after.distance == before.distance);
    ExpectSame(fan, origin, direction, REACH, Physics::DefaultRaycastLayers);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RayFanChanges,
    ::testing::Values(
        ChangeCase{"AColliderMovesIntoTheRay",
                   [](RayFanField&, host::BoxCollider&, host::BoxCollider& aside) {
                       aside.transform().SetPosition({0, 5, 0});
                   }},
        ChangeCase{"TheWallMovesCloser",
                   [](RayFanField&, host::BoxCollider& wall, host::BoxCollider&) {
                       wall.transform().SetPosition({0, 7, 0});
                   }},
        ChangeCase{"TheWallIsSwitchedOff",
                   [](RayFanField&, host::BoxCollider& wall, host::BoxCollider&) { wall.SetEnabled(false); }},
        ChangeCase{"TheWallsObjectIsDeactivated",
                   [](RayFanField&, host::BoxCollider& wall, host::BoxCollider&) {
                       wall.gameObject().SetActive(false);
                   }},
        ChangeCase{"TheWallTakesALayerTheMaskLeavesOut",
                   [](RayFanField&, host::BoxCollider& wall, host::BoxCollider&) {
                       wall.gameObject().SetLayer(Physics::IgnoreRaycastLayer);
                   }},
        ChangeCase{"TheWallBecomesATrigger",
                   [](RayFanField&, host::BoxCollider& wall, host::BoxCollider&) {
                       host::PhysicsWorld::Current()->QueriesHitTriggers = false;
                       wall.SetIsTrigger(true);
                   }},
        ChangeCase{"TheWallGrows",
                   [](RayFanField&, host::BoxCollider& wall, host::BoxCollider&) { wall.SetSize({4, 7, 4}); }},
        ChangeCase{"ANewColliderAppearsInTheRay",
                   [](RayFanField& field, host::BoxCollider&, host::BoxCollider&) {
                       static_cast<RayFanChanges&>(field).MakeBox("New", {0, 4, 0}, {1, 1, 1});
                   }},
        ChangeCase{"ABodyFallsIntoTheRayOverSteps",
                   [](RayFanField& field, host::BoxCollider&, host::BoxCollider& aside) {
                       aside.transform().SetPosition({0, 5, 2});
                       auto& body = aside.gameObject().AddComponent<host::Rigidbody>();
                       body.SetUseGravity(false);
                       body.SetVelocity({0, 0, -50});
                       static_cast<RayFanChanges&>(field).Steps(2);
                   }}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

}  // namespace
