// Ray casts and sphere overlaps allocate nothing once their buffers exist. This binary counts
// every global allocation, so it stands apart from the other physics tests.

#include "PhysicsTestSupport.h"
#include "tests/support/CountingAllocator.h"

using namespace physicstest;
using host::Physics;

namespace {

class QueryAllocations : public PhysicsTest {};

TEST_F(QueryAllocations, RaysAndOverlapsAllocateNothing) {
    Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    for (int i = 0; i < 10; ++i) {
        Box("Wall", {float(i * 3 - 15), 1, 8}, {1, 2, 1}).SetIsTrigger(i % 3 == 0);
        auto& part = Capsule("Part", {float(i * 3 - 15), 1, -4}, 0.3f, 1.5f);
        part.gameObject().AddComponent<host::Rigidbody>().SetIsKinematic(i % 2 == 0);
        Sphere("Post", {float(i * 3 - 15), 1, 0}, 0.4f);
    }
    Steps(3);
    std::vector<host::Collider*> found;
    found.reserve(64);
    host::RaycastHit hit;
    Physics::Raycast({0, 1, -20}, {0, 0, 1}, 1000, Physics::DefaultRaycastLayers, hit);  // warm

    testsupport::CountAllocations count;
    int hits = 0, asked = 0;
    for (int i = 0; i < 200; ++i) {
        const float x = float(i % 40) - 20;
        if (Physics::Raycast({x, 1, -20}, {0.1f, -0.01f, 1}, 1000, Physics::DefaultRaycastLayers, hit)) ++hits;
        if (Physics::Raycast({x, 5, 0}, {0, -1, 0}, Physics::Infinity, Physics::AllLayers, hit)) ++hits;
        // A filter that holds state of the caller's, by reference.
        const auto noPosts = [&asked](const host::Collider& c) { return ++asked, c.gameObject().name != "Post"; };
        if (Physics::Raycast({x, 5, 0}, {0, -1, 0}, Physics::Infinity, Physics::AllLayers, noPosts, hit)) ++hits;
        Physics::OverlapSphere({x, 1, 0}, 3, found);
        // A moved collider is followed by the next query, still without allocating.
        found.empty() ? void() : found.front()->transform().SetPosition(found.front()->transform().position());
    }
    EXPECT_EQ(count.Made(), 0);
    EXPECT_GT(hits, 300);
    EXPECT_GT(asked, 200);
    // The form that returns a fresh vector does allocate, which shows the count is live.
    EXPECT_FALSE(Physics::OverlapSphere({0, 1, 0}, 3).empty());
    EXPECT_GT(count.Made(), 0);
}

}  // namespace
