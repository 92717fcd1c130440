// Sphere overlaps: every collider touching the sphere, triggers included, in a stable order.

#include "PhysicsTestSupport.h"

using namespace physicstest;
using host::Collider;
using host::Physics;
using ::testing::ElementsAre;

namespace {

class OverlapSphere : public PhysicsTest {
protected:
    // Keeps the order of the results, so ElementsAre on the names checks the order of the hits
    // too. Each pointer is dereferenced, so the list must hold no null.
    std::vector<std::string> Names(const std::vector<Collider*>& found) {
        std::vector<std::string> names;
        for (Collider* c : found) names.push_back(c->gameObject().name);
        return names;
    }
};

TEST_F(OverlapSphere, FindsEveryTouchingColliderOldestFirst) {
    // Creation order C, A, B differs from alphabetical order, so a result sorted by name would
    // fail. Centre 3 minus radius 1 is exactly the query radius 2, so bare contact has to count.
    Sphere("C", {0, 3, 0}, 1);                    // touches at y = 2
    Box("A", {2.5f, 0, 0}, {1, 1, 1});            // face at x = 2
    Capsule("B", {0, 0, -2.4f}, 0.5f, 2);         // its side 1.9 away
    Box("Far", {10, 0, 0}, {1, 1, 1});
    // The nearest point is 3.01 - 1 = 2.01 away, just beyond the radius of 2.
    Sphere("JustApart", {0, -3.01f, 0}, 1);
    std::vector<Collider*> found;
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2, found), 3u);
    EXPECT_THAT(Names(found), ElementsAre("C", "A", "B"));
}

TEST_F(OverlapSphere, IncludesTriggersAndRespectsTheMask) {
    Box("Trigger", {0, 0, 1}, {1, 1, 1}, 4).SetIsTrigger(true);
    Box("Wall", {0, 0, -1}, {1, 1, 1}, 5);
    // With no mask given, even the layer that default ray casts skip is expected in the result.
    Box("Dropped", {1, 0, 0}, {1, 1, 1}, Physics::IgnoreRaycastLayer);
    std::vector<Collider*> found;
    Physics::OverlapSphere({0, 0, 0}, 1, found);
    EXPECT_THAT(Names(found), ElementsAre("Trigger", "Wall", "Dropped"));
    // The mask has one bit per layer: 1u << 4 keeps layer 4 and drops the boxes on the other two.
    Physics::OverlapSphere({0, 0, 0}, 1, found, 1u << 4);
    EXPECT_THAT(Names(found), ElementsAre("Trigger"));
    // Both layers pass the mask here, so only the trigger setting can remove "Trigger".
    Physics::OverlapSphere({0, 0, 0}, 1, found, (1u << 4) | (1u << 5), host::QueryTriggerInteraction::Ignore);
    EXPECT_THAT(Names(found), ElementsAre("Wall"));
}

TEST_F(OverlapSphere, SkipsDisabledAndFollowsMovedColliders) {
    auto& a = Sphere("A", {0, 0, 0}, 0.5f);
    auto& b = Sphere("B", {0, 0, 0}, 0.5f);
    b.SetEnabled(false);
    EXPECT_THAT(Names(Physics::OverlapSphere({0, 0, 0}, 1)), ElementsAre("A"));
    // No step runs between the move and the queries, so they must pick up the new transform
    // themselves.
    a.transform().SetPosition({5, 0, 0});
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1).empty());
    EXPECT_THAT(Names(Physics::OverlapSphere({5, 0, 0}, 0.1f)), ElementsAre("A"));
}

TEST_F(OverlapSphere, FindsBodyCollidersAndClearsTheResultsFirst) {
    auto& part = Capsule("Part", {0, 1, 0}, 0.3f, 1);
    part.gameObject().AddComponent<host::Rigidbody>().SetIsKinematic(true);
    // Starts with two stale entries: a query that appended would leave three, and found[0] would
    // be null.
    std::vector<Collider*> found{nullptr, nullptr};
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1, found), 1u);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], &part);
    EXPECT_EQ(found[0]->attachedRigidbody(), part.gameObject().GetComponent<host::Rigidbody>());
}

TEST_F(OverlapSphere, BadInputFindsNothing) {
    Sphere("A", {0, 0, 0}, 0.5f);
    // A negative or NaN radius gives an empty result, while zero is a valid radius that acts as a
    // point.
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, -1).empty());
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, NAN).empty());
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0).size(), 1u);  // a point inside still overlaps
}

}  // namespace
