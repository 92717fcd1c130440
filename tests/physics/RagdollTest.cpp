// Joints: a chain of three bodies that holds together as a ragdoll once the parts stop being
// kinematic, and a chain hanging from a kinematic part.

#include <cmath>

#include "PhysicsTestSupport.h"

using namespace physicstest;
using host::CharacterJoint;
using host::Rigidbody;
using host::Vector3;

namespace {

class Ragdoll : public PhysicsTest {
protected:
    struct Link {
        CharacterJoint* joint;
        Vector3 anchorInConnected;  // the joint's pivot, in the connected body's space at rest
    };

    void Build() {
        auto& hipCollider = Box("Hip", {0, 5, 0}, {0.6f, 0.4f, 0.3f});
        auto& spineCollider = Capsule("Spine", {0, 5.8f, 0}, 0.2f, 1.0f);
        auto& headCollider = Sphere("Head", {0, 6.6f, 0}, 0.25f);
        hip = &hipCollider.gameObject().AddComponent<Rigidbody>();
        spine = &spineCollider.gameObject().AddComponent<Rigidbody>();
        head = &headCollider.gameObject().AddComponent<Rigidbody>();
        for (Rigidbody* b : {hip, spine, head}) b->SetIsKinematic(true);
        links.push_back(Join(*spine, *hip, {0, -0.6f, 0}));
        links.push_back(Join(*head, *spine, {0, -0.3f, 0}));
    }

    Link Join(Rigidbody& body, Rigidbody& connected, const Vector3& anchor) {
        auto& joint = body.gameObject().AddComponent<CharacterJoint>();
        joint.ConnectedBody = &connected;
        joint.Anchor = anchor;
        joint.Axis = {0, 1, 0};
        return {&joint, connected.transform().InverseTransformPoint(body.transform().TransformPoint(anchor))};
    }

    // How far apart the two halves of each joint's pivot have drifted.
    float WorstGap() const {
        float worst = 0;
        for (const Link& l : links) {
            const Vector3 own = l.joint->transform().TransformPoint(l.joint->Anchor);
            const Vector3 other = l.joint->ConnectedBody->transform().TransformPoint(l.anchorInConnected);
            worst = std::max(worst, glm::length(own - other));
        }
        return worst;
    }

    Rigidbody *hip = nullptr, *spine = nullptr, *head = nullptr;
    std::vector<Link> links;
};

TEST_F(Ragdoll, KinematicPartsHoldStill) {
    Build();
    Steps(20);
    EXPECT_TRUE(links[0].joint->IsJoined());
    EXPECT_TRUE(links[1].joint->IsJoined());
    ExpectNear(head->transform().position(), {0, 6.6f, 0});
}

TEST_F(Ragdoll, FallsTogetherUnderGravityOnceReleased) {
    Build();
    Steps(5);
    for (Rigidbody* b : {hip, spine, head}) b->SetIsKinematic(false);
    Steps(50);  // one second
    const float drop = 0.5f * 9.81f;
    for (Rigidbody* b : {hip, spine, head}) {
        EXPECT_LT(b->transform().position().y, 5 - drop * 0.9f + 1.6f) << b->gameObject().name;
        EXPECT_FALSE(std::isnan(b->transform().position().y));
    }
    EXPECT_LT(WorstGap(), 0.05f);
}

TEST_F(Ragdoll, LimbsDangleFromAKinematicPart) {
    Build();
    spine->SetIsKinematic(false);
    head->SetIsKinematic(false);
    spine->AddForce({3, 0, 0}, host::ForceMode::VelocityChange);  // tip it over
    Steps(100);
    EXPECT_LT(WorstGap(), 0.05f);
    // The spine leaned away from upright, as far as its swing limit lets it, and the hip stayed put.
    const Vector3 up = spine->transform().up();
    const float tilt = std::acos(std::clamp(up.y, -1.0f, 1.0f)) * host::math::Rad2Deg;
    EXPECT_NEAR(tilt, links[0].joint->SwingLimit1, 3);
    ExpectNear(hip->transform().position(), {0, 5, 0});
}

// A standing enemy's joints do nothing while all its parts are kinematic; once the limbs are let
// go they must hold again.
TEST_F(Ragdoll, LimbsLetGoAfterStandingStillHangOnTheirJoints) {
    Build();
    Steps(10);
    spine->SetIsKinematic(false);
    head->SetIsKinematic(false);
    spine->AddForce({3, 0, 0}, host::ForceMode::VelocityChange);
    Steps(100);
    EXPECT_LT(WorstGap(), 0.05f);
    EXPECT_GT(head->transform().position().y, 5.0f) << "the head fell off the spine";
    ExpectNear(hip->transform().position(), {0, 5, 0});
}

// Limbs that came to rest on a holder that stood still fall asleep; when the holder moves again
// (an impaled enemy on a lancer that flies off) they must wake and come along on their joints.
TEST_F(Ragdoll, SleepingLimbsFollowTheirHolderWhenItMovesAgain) {
    Build();
    spine->SetIsKinematic(false);
    head->SetIsKinematic(false);
    spine->AddForce({3, 0, 0}, host::ForceMode::VelocityChange);
    Steps(300);
    ASSERT_TRUE(spine->IsSleeping()) << "the limbs never came to rest";
    for (int i = 1; i <= 50; ++i) {
        hip->transform().SetPosition({0.06f * float(i), 5, 0});
        Steps(1);
    }
    Steps(1);
    EXPECT_LT(WorstGap(), 0.05f);
    EXPECT_GT(spine->transform().position().x, 2.5f);
}

// An impaled enemy hangs from the lancer's holder while the lancer flies: four limbs in a row,
// their holder dragged across the level and shaken up and down at up to 15 m/s. The solver must
// keep each joint's two halves together; a weaker solver (fewer passes, less drift corrected per
// step) lets the limbs stretch apart.
TEST_F(Ragdoll, AChainOnAYankedHolderStaysTogether) {
    auto& holderCollider = Box("Holder", {0, 5, 0}, {0.6f, 0.4f, 0.3f});
    Rigidbody* holder = &holderCollider.gameObject().AddComponent<Rigidbody>();
    holder->SetIsKinematic(true);
    Rigidbody* previous = holder;
    for (int i = 1; i <= 4; ++i) {
        auto& limb = Capsule("Limb", {0, 5 + 0.8f * float(i), 0}, 0.15f, 0.7f);
        Rigidbody* body = &limb.gameObject().AddComponent<Rigidbody>();
        links.push_back(Join(*body, *previous, {0, -0.4f, 0}));
        previous = body;
    }
    float worst = 0, sum = 0;
    int samples = 0;
    for (int i = 0; i < 150; ++i) {
        const float x = i < 50 ? 0.3f * float(i) : (i < 100 ? 15 - 0.3f * float(i - 50) : 0);
        holder->transform().SetPosition({x, 5 + 2 * std::sin(0.14f * float(i)), 0});
        Steps(1);
        for (const Link& l : links) {
            const Vector3 own = l.joint->transform().TransformPoint(l.joint->Anchor);
            const Vector3 other = l.joint->ConnectedBody->transform().TransformPoint(l.anchorInConnected);
            const float gap = glm::length(own - other);
            worst = std::max(worst, gap);
            sum += gap;
            ++samples;
        }
    }
    EXPECT_LT(sum / float(samples), 0.125f);
    EXPECT_LT(worst, 0.53f);
}

TEST_F(Ragdoll, ABodyLeavingBreaksItsJointsAndComingBackRejoins) {
    Build();
    Steps(1);
    spine->SetEnabled(false);
    EXPECT_FALSE(links[0].joint->IsJoined());
    EXPECT_FALSE(links[1].joint->IsJoined());
    spine->SetEnabled(true);
    Steps(1);
    EXPECT_TRUE(links[0].joint->IsJoined());
    EXPECT_TRUE(links[1].joint->IsJoined());
}

}  // namespace
