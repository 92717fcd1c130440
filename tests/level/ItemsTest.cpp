// Level items on the real host and physics: the hit feedback kept on or taken off the item,
// pick-ups hiding themselves, a breakable shattering once, and the fire ball's contacts.

#include <gtest/gtest.h>

#include "host/audio/AudioSource.h"
#include "host/core/Object.h"
#include "host/core/Transform.h"
#include "host/physics/Collider.h"
#include "host/physics/PhysicsWorld.h"
#include "host/physics/Rigidbody.h"
#include "host/render/ParticleSystem.h"
#include "level/Breakables.h"
#include "level/EnemyBodyPart.h"
#include "level/InLevelItems.h"
#include "level/InLevelItemsPowerups.h"
#include "tests/core/CoreTestSupport.h"
#include "tests/level/SmallEnemy.h"

namespace {

// Shared base for the item tests: it wraps a list of objects into a scene on real physics and
// gives the traced kills in a short form.
class Items : public coretest::HostTest {
protected:
    // A scene of `objects` (each starting with a comma) on the real physics.
    void Play(const std::string& objects) {
        dir.Write("sounds/Tone.json", R"({"type": "AudioClip", "recipe": {"wave": "sine", "freq": 440, "seconds": 0.5}})");
        // The leading Root object is what allows the strings passed in to begin with a comma, and
        // lets them be joined freely.
        Start({{"Main", R"({"objects": [{"name": "Root"})" + objects + "]}"}});
        // Added before the scene loads, so the physics is already there when bodies and colliders
        // come to life.
        H().AddSystem<host::PhysicsWorld>();
        H().LoadSceneNow(0);
        Frames(1);
    }
    std::vector<std::string> Kills() {
        // A record becomes "enemy:effect", for example "Second:Fire", so a test can compare names,
        // kinds and order in one go.
        std::vector<std::string> kills;
        for (auto& r : trace.Records("game"))
            if (r["op"] == "kill") kills.push_back(r["enemy"].get<std::string>() + ":" + r["effect"].get<std::string>());
        return kills;
    }
};

// An item of `kind` at the origin with hit particles and a hit sound as its children.
std::string ItemWithEffects(const char* kind) {
    // `kind` becomes the component's type; the references to effect and sound are the same for the
    // four kinds tested. The sound sits at (0, 1, 0) and the effect at the origin, so it shows
    // which of them the hit moves.
    return std::string(R"(, {"name": "Item", "components": [{"type": ")") + kind + R"(",
        "OnHitParticals": {"ref": "Item/Fx", "component": "ParticleSystem"},
        "SoundToPlayOnHit": {"ref": "Item/Sound", "component": "AudioSource"}}],
      "children": [
        {"name": "Fx", "components": [{"type": "ParticleSystem", "playOnAwake": false, "loop": false, "duration": 1}]},
        {"name": "Sound", "position": [0, 1, 0], "components": [
          {"type": "AudioSource", "playOnAwake": false, "clip": {"asset": "sounds/Tone"}}]}]})";
}

struct FeedbackCase {
    const char* name;
    const char* kind;
    bool removeParent;  // what the lancer passes: true exactly for pick-ups
};

// Runs the test once per kind, on the scene helpers of Items.
class HitFeedback : public Items, public ::testing::WithParamInterface<FeedbackCase> {};

TEST_P(HitFeedback, PlaysAtTheHitPointAndDetachedEffectsOutliveTheHiddenItem) {
    const auto& c = GetParam();
    Play(ItemWithEffects(c.kind));
    auto& fx = Get<host::ParticleSystem>("Item/Fx");
    auto& sound = Get<host::AudioSource>("Item/Sound");
    auto& item = Find("Item");
    // Fetched through the common base type, so mirrors, portals and pick-ups go through the same
    // call.
    item.GetComponent<lancer::InLevelItems>()->DoOnHit({2, 3, 0}, c.removeParent);
    EXPECT_EQ(fx.transform().position(), host::Vector3(2, 3, 0));
    EXPECT_EQ(sound.transform().position(), host::Vector3(0, 1, 0)) << "the sound stays where it is";
    EXPECT_TRUE(fx.isPlaying());
    EXPECT_TRUE(sound.isPlaying());
    // Effect and sound have no parent exactly when the caller asked for their removal.
    EXPECT_EQ(fx.transform().parent() == nullptr, c.removeParent);
    EXPECT_EQ(sound.transform().parent() == nullptr, c.removeParent);

    // The item hides (a pick-up does so at once): only effects that left it play on.
    item.SetActive(false);
    Frames(1);
    EXPECT_EQ(fx.isPlaying(), c.removeParent);
    EXPECT_EQ(sound.isPlaying(), c.removeParent);
}

// Mirror and portal keep their effects as children, while the two pick-ups hand them over to the
// scene because they vanish when taken.
INSTANTIATE_TEST_SUITE_P(Cases, HitFeedback,
                         ::testing::Values(FeedbackCase{"Mirror", "MirrorScript", false},
                                           FeedbackCase{"Portal", "PortalScript", false},
                                           FeedbackCase{"FirePickUp", "FireAttacher", true},
                                           FeedbackCase{"AutoTargetPickUp", "AutoTargetAttacher", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Uses three kinds of pick-up through their common base, each on a host of its own.
TEST_F(Items, APickUpIsTakenOnceItHidesItself) {
    for (const char* kind : {"FireAttacher", "ElectricAttacher", "AutoTargetAttacher"}) {
        Play(ItemWithEffects(kind));
        auto* pickUp = Find("Item").GetComponent<lancer::InLevelItemsPowerups>();
        ASSERT_NE(pickUp, nullptr) << kind;
        pickUp->UsePowerUp();
        EXPECT_FALSE(Find("Item").activeSelf()) << kind;
        // Dropped before the next round starts another host; the pointer to the pick-up is dead
        // from here on.
        hostPtr.reset();
    }
}

// A prop with a main collider, a model and two fragments (the left one hidden), broken from
// its left; each break runs the counter's "Add".
std::string Prop(bool removeFromParent) {
    // Kinematic and without gravity, so movement of a fragment comes from the break and not from
    // falling.
    const std::string fragment = R"("components": [{"type": "Rigidbody", "IsKinematic": true, "UseGravity": false},
                                                  {"type": "BoxCollider", "Size": [0.5, 0.5, 0.5]}])";
    return R"(, {"name": "Counter", "components": [{"type": "Probe", "Count": 0}]},
      {"name": "Prop", "components": [
        {"type": "Breakables", "MainColliders": [{"ref": "Prop", "component": "BoxCollider"}],
         "MainShowCaseObject": {"ref": "Prop/Model"},
         "BreakableParts": [{"ref": "Prop/Left", "component": "Rigidbody"}, {"ref": "Prop/Right", "component": "Rigidbody"}],
         "RemoveFromParent": )" + std::string(removeFromParent ? "true" : "false") + R"(,
         "OnBroken": [{"ref": "Counter", "component": "Probe", "op": "Add", "arg": 1}]},
        {"type": "BoxCollider", "Size": [2, 2, 2]}],
       "children": [{"name": "Model"},
                    {"name": "Left", "active": false, "position": [-0.5, 0, 0], )" + fragment + R"(},
                    {"name": "Right", "position": [0.5, 0, 0], )" + fragment + "}]}";
}

// The parameter is the prop's RemoveFromParent setting.
class Break : public Items, public ::testing::WithParamInterface<bool> {};

// Breaking swaps the whole model for loose fragments, pushes them away from the hit and runs the
// callback, once. The setting decides just whether the fragments leave the prop.
TEST_P(Break, ShattersOnceFromTheHitPoint) {
    const bool removeFromParent = GetParam();
    Play(Prop(removeFromParent));
    auto& prop = Get<lancer::Breakables>("Prop");
    // Fetched before the break, since detached fragments can no longer be found under the prop's
    // path.
    auto& left = Get<host::Rigidbody>("Prop/Left");
    auto& right = Get<host::Rigidbody>("Prop/Right");
    // The hit at x = -2 lies left of both fragments, at -0.5 and 0.5, so both have to fly towards
    // +x.
    prop.Break({-2, 0, 0});
    EXPECT_TRUE(prop.IsBroken);
    EXPECT_FALSE(prop.MainColliders[0]->enabled());
    EXPECT_FALSE(prop.MainShowCaseObject->activeSelf());
    EXPECT_TRUE(left.gameObject().activeSelf()) << "a hidden fragment is shown";
    for (host::Rigidbody* part : {&left, &right}) {
        EXPECT_FALSE(part->isKinematic());
        EXPECT_EQ(part->interpolation(), host::RigidbodyInterpolation::Interpolate);
        EXPECT_EQ(part->transform().parent() == nullptr, removeFromParent);
    }
    EXPECT_EQ(Get<coretest::Probe>("Counter").Count, 1);

    // A second break changes nothing: no second push, no second callback.
    const host::Vector3 leftVelocity = left.velocity(), rightVelocity = right.velocity();
    // This hit comes from the other side, so a second push would work against the first and show
    // in the velocities.
    prop.Break({2, 0, 0});
    EXPECT_EQ(left.velocity(), leftVelocity);
    EXPECT_EQ(right.velocity(), rightVelocity);
    EXPECT_EQ(Get<coretest::Probe>("Counter").Count, 1);

    Frames(10);
    EXPECT_GT(left.transform().position().x, -0.5f) << "pushed away from the hit on the left";
    EXPECT_GT(right.transform().position().x, 0.5f);
    EXPECT_EQ(right.transform().parent() == nullptr, removeFromParent) << "still where it was put while it flies";
}

INSTANTIATE_TEST_SUITE_P(Cases, Break, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "Detached" : "KeptUnderTheProp"); });

// One flight: what stands in the way, which kills are expected and whether the ball is gone
// afterwards.
struct FireBallCase {
    const char* name;
    std::string inTheWay;  // along +x, ahead of the ball
    bool killFirst;        // "First" is dead before the ball flies
    // The full list in order, including the kill made before the flight.
    std::vector<std::string> kills;
    bool ballGone;
};

class FireBallFlight : public Items, public ::testing::WithParamInterface<FireBallCase> {};

// A ball at the origin thrown along +x at 20 units per second.
TEST_P(FireBallFlight, KillsExactlyOneLivingEnemyAndVanishesAtTheExit) {
    const auto& c = GetParam();
    Play(R"(, {"name": "Ball", "components": [{"type": "Rigidbody", "Mass": 1, "UseGravity": false},
                {"type": "SphereCollider", "Radius": 0.3, "IsTrigger": true}, {"type": "FireBall"}]})" + c.inTheWay);
    // Killed without a holder, so it is not pulled out of the way. Its record comes first in the
    // list, and the ball must neither kill it again nor be used up by it.
    if (c.killFirst) {
        auto& part = Get<lancer::EnemyBodyPart>("First/Spine");
        ASSERT_TRUE(part.DetectEnemyToKill(part.transform().position(), nullptr, lancer::EnemyHitEffect::Normal));
    }
    // A velocity change does not depend on the ball's mass, so it starts at exactly 20 units per
    // second.
    Get<host::Rigidbody>("Ball").AddForce({20, 0, 0}, host::ForceMode::VelocityChange);
    // One second is enough for 20 units, far beyond the last target at x = 9.
    Frames(60);
    EXPECT_EQ(Kills(), c.kills);
    // The ball is gone after killing a living enemy or on reaching the exit; with nothing in its
    // way it must still exist.
    EXPECT_EQ(H().Find("Ball") == nullptr, c.ballGone);
}

// The enemy or object at x = 3 is reached after about 0.15 s and the one at 6 after 0.3 s. Third
// stands at 9 to show that the ball ends with its first living victim, and Second stands behind
// the exit to show that the ball does not get that far.
INSTANTIATE_TEST_SUITE_P(
    Cases, FireBallFlight,
    ::testing::Values(
        FireBallCase{"ThroughADeadEnemyIntoALivingOne",
                     leveltest::SmallEnemy("First", 3, 0) + leveltest::SmallEnemy("Second", 6, 0) +
                         leveltest::SmallEnemy("Third", 9, 0),
                     true, {"First:Normal", "Second:Fire"}, true},
        FireBallCase{"ThroughAWall",
                     R"(, {"name": "Wall", "position": [3, 0, 0], "components": [{"type": "BoxCollider", "Size": [1, 4, 4]}]})" +
                         leveltest::SmallEnemy("Second", 6, 0),
                     false, {"Second:Fire"}, true},
        FireBallCase{"GoneAtTheExit",
                     R"(, {"name": "Exit", "position": [3, 0, 0], "components": [{"type": "ExitSafeArea"},
                           {"type": "BoxCollider", "Size": [1, 4, 4]}]})" +
                         leveltest::SmallEnemy("Second", 6, 0),
                     false, {}, true},
        FireBallCase{"NothingInTheWay", "", false, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
