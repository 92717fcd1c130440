// Colliders, bodies and joints built from scene content, by their field names.

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "PhysicsTestSupport.h"

using host::Physics;

namespace {

// The tests' distances come from these numbers. Wall's centre is at z = 10 - 1 = 9 with half depth
// 1, so its near face is at z = 8. Exit's front is at 3 - 0.5 = 2.5, ahead of Wall on the same
// ray. Leg's joint names Hip through a ref, which has to resolve to Hip's Rigidbody.
const char* const Scene = R"({"objects": [
  {"name": "Wall", "position": [0, 0, 10], "layer": 8,
   "components": [{"type": "BoxCollider", "Size": [4, 4, 2], "Center": [0, 0, -1]}]},
  {"name": "Exit", "position": [0, 0, 3],
   "components": [{"type": "SphereCollider", "Radius": 0.5, "IsTrigger": true}]},
  {"name": "Hip", "position": [5, 2, 0],
   "components": [{"type": "CapsuleCollider", "Radius": 0.2, "Height": 1, "Direction": 0},
                  {"type": "Rigidbody", "Mass": 3, "IsKinematic": true, "Interpolation": "Interpolate",
                   "UseGravity": true, "Drag": 0.5}]},
  {"name": "Leg", "position": [5, 1, 0],
   "components": [{"type": "BoxCollider", "Size": [0.2, 1, 0.2]},
                  {"type": "Rigidbody", "Mass": 2},
                  {"type": "CharacterJoint", "ConnectedBody": {"ref": "Hip"}, "Anchor": [0, 0.5, 0],
                   "Axis": [0, 1, 0], "SwingLimit1": 30, "TwistLimit": 10}]}
]})";

class PhysicsContent : public ::testing::Test {
protected:
    // Writes a small content tree to disk and points the host at it. The process id in the folder
    // name keeps test processes running at the same time from sharing files. Main is the only
    // entry in the build list, hence scene index 0 in the tests.
    PhysicsContent() : root(std::filesystem::temp_directory_path() / ("lancer-physics-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(root / "scenes");
        std::ofstream(root / "scenes" / "build.json") << R"({"scenes": ["Main"]})";
        std::ofstream(root / "scenes" / "Main.json") << Scene;
        host::HostOptions options;
        options.contentRoot = root;
        hostPtr = std::make_unique<host::Host>(options);
    }
    // The host goes first, so it no longer exists when its content folder is deleted. Members are
    // destroyed only after this body, so without the explicit reset the folder would vanish under
    // a live host.
    ~PhysicsContent() override {
        hostPtr.reset();
        std::filesystem::remove_all(root);
    }
    std::filesystem::path root;
    std::unique_ptr<host::Host> hostPtr;
};

TEST_F(PhysicsContent, SceneFieldsShapeTheWorld) {
    ASSERT_TRUE(hostPtr->LoadSceneNow(0));
    host::RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, hit));
    EXPECT_EQ(hit.gameObject()->name, "Exit");  // a trigger, seen by default
    // Layer 8 alone leaves Exit out, so the ray goes on to Wall's face at z = 8.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, 1u << 8, hit));
    EXPECT_EQ(hit.gameObject()->name, "Wall");
    EXPECT_NEAR(hit.distance, 8, 1e-4);

    host::Rigidbody* hip = hostPtr->Find("Hip")->GetComponent<host::Rigidbody>();
    ASSERT_NE(hip, nullptr);
    EXPECT_TRUE(hip->isKinematic());
    EXPECT_FLOAT_EQ(hip->mass(), 3);
    EXPECT_EQ(hip->interpolation(), host::RigidbodyInterpolation::Interpolate);
    // Starts at z = -5 level with the capsule's centre, so the surface is 5 - 0.2 = 4.8 away.
    ASSERT_TRUE(Physics::Raycast({5, 2, -5}, {0, 0, 1}, 100, Physics::AllLayers, hit));
    EXPECT_EQ(hit.rigidbody, hip);
    EXPECT_NEAR(hit.distance, 4.8f, 1e-4);  // a capsule lying along x, radius 0.2

    auto* joint = hostPtr->Find("Leg")->GetComponent<host::CharacterJoint>();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->ConnectedBody.Get(), hip);
    // The joint is checked after one step, once the simulation has had a frame to make it.
    hostPtr->Step(0.02);
    EXPECT_TRUE(joint->IsJoined());
}

}  // namespace

namespace {

// A field written from outside while the collider is in the world (an override) takes effect.
TEST_F(PhysicsContent, FieldsWrittenLaterTakeEffect) {
    ASSERT_TRUE(hostPtr->LoadSceneNow(0));
    host::Object* wall = hostPtr->Find("Wall");
    auto* box = wall->GetComponent<host::BoxCollider>();
    // Writes straight through the field pointer, bypassing SetSize. The pointer is untyped, so the
    // name test is what makes the cast to Vector3 valid.
    struct SizeWriter final : host::FieldVisitor {
        void Visit(std::string_view name, const host::FieldRef& f) override {
            if (name == "Size") *static_cast<host::Vector3*>(f.ptr) = {4, 4, 6};
        }
    } writer;
    box->Fields(writer);
    // A raw write calls no setter; this call is what tells the collider its fields changed.
    box->OnValidate();
    host::RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, 1u << 8, hit));
    // The centre stays at z = 9 and half the depth is now 3, so the face moves from 8 to 6.
    EXPECT_NEAR(hit.distance, 6, 1e-4);
}

}  // namespace
