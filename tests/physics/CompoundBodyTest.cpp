// Bodies of several colliders: triggers that stay triggers on a solid body, colliders of child
// objects joining the body above them, colliders switched off and on without touching the body's
// joints, and an impaled enemy part carried by a moving holder.

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "PhysicsTestSupport.h"

using namespace physicstest;
using host::BoxCollider;
using host::CharacterJoint;
using host::Collider;
using host::Rigidbody;
using host::SphereCollider;
using host::Vector3;

namespace {

class TouchLog final : public host::Component {
    HOST_COMPONENT(TouchLog)
public:
    std::vector<std::string> heard;
    void OnTriggerEnter(Collider& other) override { heard.push_back(other.gameObject().name); }
};

class CompoundBody : public PhysicsTest {
protected:
    void Floor() { Box("Floor", {0, -0.5f, 0}, {40, 1, 40}); }
};

TEST_F(CompoundBody, ATriggerOnASolidBodyStaysATrigger) {
    Floor();
    auto& crate = Box("Crate", {0, 3, 0}, {1, 1, 1});
    auto& reach = crate.gameObject().AddComponent<SphereCollider>();
    reach.SetRadius(2);
    reach.SetIsTrigger(true);
    auto& log = crate.gameObject().AddComponent<TouchLog>();
    crate.gameObject().AddComponent<Rigidbody>();
    auto& pickup = Box("Pickup", {1.5f, 0.25f, 0}, {0.5f, 0.5f, 0.5f});
    Steps(100);
    // The box rests on its own 1 m shape; the sphere neither holds it up nor pushes the pickup.
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f);
    ExpectNear(pickup.transform().position(), {1.5f, 0.25f, 0});
    EXPECT_THAT(log.heard, ::testing::UnorderedElementsAre("Pickup", "Floor"));
    EXPECT_EQ(reach.attachedRigidbody(), crate.attachedRigidbody());
    EXPECT_NE(reach.attachedRigidbody(), nullptr);
}

TEST_F(CompoundBody, ChildCollidersJoinTheBodyAbove) {
    Floor();
    // A spear: a shaft on the body's object, a head on a child, a guard on a grandchild.
    host::Object& spear = Make("Spear", {0, 4, 0});
    spear.AddComponent<BoxCollider>().SetSize({0.2f, 0.2f, 2});
    host::Object& head = Make("Head", {0, 0, 0}, 0, &spear.transform());
    head.transform().SetLocalPosition({0, 0, 1.2f});
    head.AddComponent<SphereCollider>().SetRadius(0.3f);
    host::Object& guard = Make("Guard", {0, 0, 0}, 0, &head.transform());
    guard.transform().SetLocalPosition({0, 0, -1.4f});
    guard.AddComponent<BoxCollider>().SetSize({0.8f, 0.2f, 0.2f});
    auto& body = spear.AddComponent<Rigidbody>();
    EXPECT_EQ(World().ObjectCount(), 2u);  // the floor and one body
    for (Collider* c : spear.GetComponentsInChildren<Collider>()) EXPECT_EQ(c->attachedRigidbody(), &body);

    host::RaycastHit hit;
    ASSERT_TRUE(host::Physics::Raycast({0, 10, 1.2f}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Head");
    EXPECT_EQ(hit.rigidbody, &body);

    Steps(150);
    // The spear fell as one, and lies on its lowest shape: the head's sphere.
    EXPECT_NEAR(head.transform().position().y, 0.3f, 0.05f);
    EXPECT_NEAR(glm::length(head.transform().position() - spear.transform().position()), 1.2f, 1e-3f);
    ASSERT_TRUE(host::Physics::Raycast(head.transform().position() + Vector3{0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Head");
}

// A body of one collider, wherever that collider sits on it, rests on the collider's shape with
// its centre of mass at the collider's centre; one turned against the body still lies as turned.
TEST_F(CompoundBody, ABodyOfOneColliderRestsOnThatColliderWhereverItSits) {
    struct Case {
        const char* name;
        Vector3 childAt;  // where the collider's object sits on the body's; none: on the body's own
        bool onChild;
        float childTurnZ;  // degrees
        Vector3 center;
        float restY;       // the body's object at rest
    };
    const Case cases[] = {
        {"on the body", {0, 0, 0}, false, 0, {0, 0, 0}, 0.5f},
        {"on the body, centre raised", {0, 0, 0}, false, 0, {0, 1, 0}, -0.5f},
        // The body's own origin is off the box's base: a centre of mass left there would tip it.
        {"on a child off to the side", {1.5f, 1, 0}, true, 0, {0, 0, 0}, -0.5f},
        {"on a child turned upright", {0, 0, 0}, true, 90, {0, 0, 0}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostPtr.reset();  // one host at a time
        hostPtr = std::make_unique<host::Host>();
        Floor();
        host::Object& drop = Make("Drop", {0, 3, 0});
        host::Object* holder = &drop;
        if (c.onChild) {
            holder = &Make("Part", {0, 0, 0}, 0, &drop.transform());
            holder->transform().SetLocalPosition(c.childAt);
            holder->transform().SetLocalRotation(glm::angleAxis(glm::radians(c.childTurnZ), Vector3{0, 0, 1}));
        }
        auto& box = holder->AddComponent<BoxCollider>();
        box.SetSize({2, 1, 1});
        box.SetCenter(c.center);
        auto& body = drop.AddComponent<Rigidbody>();
        Steps(150);
        EXPECT_NEAR(drop.transform().position().y, c.restY, 0.03f);
        EXPECT_NEAR(drop.transform().position().x, 0, 0.03f);
        EXPECT_NEAR(glm::angle(drop.transform().rotation()), 0, 0.01f);
        const Vector3 boxCentre = holder->transform().TransformPoint(c.center);
        ExpectNear(body.worldCenterOfMass(), boxCentre, 1e-3f);
    }
}

TEST_F(CompoundBody, AChildWithABodyOfItsOwnStaysApart) {
    host::Object& enemy = Make("Enemy", {0, 5, 0});
    enemy.AddComponent<BoxCollider>();
    auto& enemyBody = enemy.AddComponent<Rigidbody>();
    enemyBody.SetIsKinematic(true);
    host::Object& arm = Make("Arm", {1, 0, 0}, 0, &enemy.transform());
    auto& armCollider = arm.AddComponent<SphereCollider>();
    auto& armBody = arm.AddComponent<Rigidbody>();
    EXPECT_EQ(armCollider.attachedRigidbody(), &armBody);
    // Taking the arm's body away hands its collider to the body above.
    armBody.SetEnabled(false);
    EXPECT_EQ(armCollider.attachedRigidbody(), &enemyBody);
    // And taking that one away leaves both colliders static.
    enemyBody.SetEnabled(false);
    EXPECT_EQ(armCollider.attachedRigidbody(), nullptr);
    EXPECT_EQ(World().ObjectCount(), 2u);
}

TEST_F(CompoundBody, AChildColliderMovedOnItsOwnReshapesTheBody) {
    host::Object& holder = Make("Holder", {0, 0, 0});
    auto& body = holder.AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    host::Object& blade = Make("Blade", {0, 0, 2}, 0, &holder.transform());
    blade.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    host::RaycastHit hit;
    ASSERT_TRUE(host::Physics::Raycast({0, 5, 2}, {0, -1, 0}, hit));
    blade.transform().SetLocalPosition({3, 0, 0});
    blade.transform().SetLocalScale({2, 2, 2});
    EXPECT_FALSE(host::Physics::Raycast({0, 5, 2}, {0, -1, 0}, hit));
    ASSERT_TRUE(host::Physics::Raycast({3, 5, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_EQ(hit.rigidbody, &body);
}

TEST_F(CompoundBody, AColliderReparentedOntoABodyJoinItAndLeaveWithIt) {
    host::Object& hand = Make("Hand", {0, 0, 0});
    auto& body = hand.AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    auto& shield = Box("Shield", {0, 0, 3}, {1, 1, 0.2f});
    host::RaycastHit hit;
    ASSERT_TRUE(host::Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.rigidbody, nullptr);
    // Picked up: it moves with the hand's body.
    shield.transform().SetParent(&hand.transform(), true);
    ASSERT_TRUE(host::Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.rigidbody, &body);
    EXPECT_EQ(World().ObjectCount(), 1u);
    hand.transform().SetPosition({5, 0, 0});
    ASSERT_TRUE(host::Physics::Raycast({5, 0, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, &shield);
    // Dropped: static again, where it was let go.
    shield.transform().SetParent(nullptr, true);
    hand.transform().SetPosition({0, 0, 0});
    ASSERT_TRUE(host::Physics::Raycast({5, 0, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, &shield);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(World().ObjectCount(), 2u);
}

// Two limbs hanging from a kinematic part by joints.
class JointedPart : public PhysicsTest {
protected:
    void Build(const Vector3& at) {
        auto& partCollider = Box("Part", at, {0.4f, 0.4f, 0.4f});
        part = &partCollider.gameObject().AddComponent<Rigidbody>();
        part->SetIsKinematic(true);
        for (float side : {-1.0f, 1.0f}) {
            auto& limbCollider = Capsule(side < 0 ? "LeftLimb" : "RightLimb", at + Vector3{0.5f * side, -0.4f, 0}, 0.1f, 0.6f);
            auto& limb = limbCollider.gameObject().AddComponent<Rigidbody>();
            auto& joint = limb.gameObject().AddComponent<CharacterJoint>();
            joint.ConnectedBody = part;
            joint.Anchor = {0, 0.3f, 0};
            joint.Axis = {0, 1, 0};
            joints.push_back(&joint);
            pivots.push_back(part->transform().InverseTransformPoint(limb.transform().TransformPoint(joint.Anchor)));
        }
        Steps(1);
        for (CharacterJoint* j : joints) ASSERT_TRUE(j->IsJoined());
    }

    // How far each limb's half of its pivot is from the part's half.
    float WorstGap() const {
        float worst = 0;
        for (std::size_t i = 0; i < joints.size(); ++i) {
            const Vector3 own = joints[i]->transform().TransformPoint(joints[i]->Anchor);
            const Vector3 other = part->transform().TransformPoint(pivots[i]);
            worst = std::max(worst, glm::length(own - other));
        }
        return worst;
    }

    const btTypedConstraint* Constraint(std::size_t i) {
        return World().BulletWorld().getNumConstraints() > int(i) ? World().BulletWorld().getConstraint(int(i)) : nullptr;
    }

    Rigidbody* part = nullptr;
    std::vector<CharacterJoint*> joints;
    std::vector<Vector3> pivots;  // in the part's space
};

TEST_F(JointedPart, SwitchingCollidersOffAndOnLeavesTheJointsAlone) {
    Build({0, 5, 0});
    const btTypedConstraint* first = Constraint(0);
    const btTypedConstraint* second = Constraint(1);
    const Vector3 partAt = part->transform().position();
    // An impaled enemy switches off the colliders of every part, and later on again.
    std::vector<Collider*> colliders;
    for (Rigidbody* b : {part, joints[0]->GetComponent<Rigidbody>(), joints[1]->GetComponent<Rigidbody>()})
        colliders.push_back(b->GetComponent<Collider>());
    for (Collider* c : colliders) c->SetEnabled(false);
    for (CharacterJoint* j : joints) EXPECT_TRUE(j->IsJoined());
    Steps(2);
    for (Collider* c : colliders) c->SetEnabled(true);
    for (CharacterJoint* j : joints) EXPECT_TRUE(j->IsJoined());
    EXPECT_EQ(Constraint(0), first);
    EXPECT_EQ(Constraint(1), second);
    EXPECT_EQ(World().BulletWorld().getNumConstraints(), 2);
    Steps(20);
    EXPECT_LT(WorstGap(), 0.02f);
    ExpectNear(part->transform().position(), partAt);
}

// Moves its object along x every physics step, before the step: a spear carrying what it hit.
class Carrier final : public host::Component {
    HOST_COMPONENT(Carrier)
public:
    float stepLength = 0.1f;
    void FixedUpdate() override { transform().Translate({stepLength, 0, 0}, host::Space::World); }
};

TEST_F(JointedPart, AnImpaledPartKeepsItsLimbsWhileItsHolderMoves) {
    Build({0, 5, 0});
    // A holder whose scale makes the reparented part's lossy scale 1 only within float noise.
    host::Object& holder = Make("Holder", {-1, 5, 0});
    holder.transform().SetLocalScale({1.7f, 1.7f, 1.7f});
    holder.transform().SetLocalRotation(host::math::Euler(0, 30, 0));
    holder.AddComponent<Carrier>();
    Steps(1);
    const btTypedConstraint* first = Constraint(0);
    part->transform().SetParent(&holder.transform(), true);
    ASSERT_NE(part->transform().lossyScale().x, 1.0f);
    World().SyncTransforms();
    for (CharacterJoint* j : joints) EXPECT_TRUE(j->IsJoined());  // the part was not rebuilt
    for (int i = 0; i < 60; ++i) {
        Steps(1);
        // The sudden start from rest strains the joints a little; after that they hold.
        ASSERT_LT(WorstGap(), i < 10 ? 0.03f : 0.01f) << "after step " << i;
    }
    EXPECT_EQ(Constraint(0), first);
    EXPECT_NEAR(part->transform().position().x, 6.0f, 1e-3f);  // it went with the holder
}

TEST_F(PhysicsTest, OnlyWhatMovedIsFollowed) {
    for (int i = 0; i < 50; ++i) Box("Wall", {float(i), 0, 10}, {0.5f, 0.5f, 0.5f});
    auto& lancer = Capsule("Lancer", {0, 0, 0}, 0.3f, 1.8f);
    lancer.gameObject().AddComponent<Rigidbody>().SetIsKinematic(true);
    host::RaycastHit hit;
    host::Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit);
    for (int step = 0; step < 3; ++step) {
        lancer.transform().Translate({0.5f, 0, 0});
        EXPECT_TRUE(host::Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit));
        EXPECT_EQ(World().FollowedInLastSync(), 1u);
        // Nothing moved since: the next ray looks at nothing.
        host::Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit);
        EXPECT_EQ(World().FollowedInLastSync(), 0u);
    }
    EXPECT_EQ(hit.collider->gameObject().name, "Wall");
}

}  // namespace
