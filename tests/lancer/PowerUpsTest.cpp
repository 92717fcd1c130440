// The lancer's power-ups on the real physics: fire and electric spent on one kill, the
// automatic flight from enemy to enemy in list order, and the extra lancers of a multiplier.

#include <algorithm>

#include <gtest/gtest.h>

#include "host/core/Time.h"
#include "host/physics/Rigidbody.h"
#include "lancer/PlayerMultiplyer.h"
#include "level/EnemyBaseController.h"
#include "level/EnemyBodyPart.h"
#include "level/FireBall.h"
#include "tests/lancer/LancerFixture.h"
#include "tests/level/SmallEnemy.h"

namespace lancertest {
namespace {

using leveltest::HIP_BELOW;
using leveltest::SmallEnemy;

class PowerUps : public LancerTest {
protected:
    // The level's enemy list for the lancer, in the order given.
    void GiveEnemies(std::initializer_list<const char*> names) {
        // Looks each enemy up in the loaded scene, so loading comes first. Names are appended: a
        // second call would lengthen the list, not replace it.
        for (const char* name : names) enemies.emplace_back(&Get<lancer::EnemyBaseController>(name));
        // The lancer gets the address of the list, not a copy, which is why the list is a member
        // of the fixture and not a local variable.
        Lancer().SetupBase(&enemies);
    }
    bool Dead(const char* name) { return Get<lancer::EnemyBaseController>(name).IsDead; }
    // Flying, swept once where it stands.
    void SweepOnce() {
        // Calls the sweep directly, without a frame in between, so the lancer has not moved and
        // distances in the tests count from where it was placed.
        Lancer().LancerStartMovement();
        Lancer().RaycastForward();
    }
    std::vector<std::string> PowerOps() {
        std::vector<std::string> ops;
        for (auto& r : trace.Records("lancer"))
            if (r.contains("power")) ops.push_back(r["op"].get<std::string>() + ":" + r["power"].get<std::string>());
        return ops;
    }

    // The kills as "enemy:effect", whichever limb each went through.
    std::vector<std::string> KilledWith() {
        std::vector<std::string> out;
        // Joins the text before the first colon to the text from the last one: "Target:Hip:Fire"
        // becomes "Target:Fire".
        for (const std::string& k : Kills()) out.push_back(k.substr(0, k.find(':')) + k.substr(k.rfind(':')));
        return out;
    }

    std::vector<host::Ref<lancer::EnemyBaseController>> enemies;
};

// The hip of "Target" is 1.5 ahead; around the lancer two enemies lie within the blast's 10
// units and one just outside.
TEST_F(PowerUps, AKillWithFireAndElectricUsesFireThenThrowsTwoBallsAndBlastsTheEnemiesAround) {
    LoadRich(SmallEnemy("Target", 0, 1.5f + HIP_BELOW) + SmallEnemy("Near", -6, 2) + SmallEnemy("Low", 4, -7) +
             SmallEnemy("Far", 11, 0) + KILL_LABELS);
    GiveEnemies({"Target", "Near", "Low", "Far"});
    // Both are armed before one sweep. Fire takes the strike itself, while electric shows only in
    // the blast around the lancer, and that single kill spends the two of them.
    Lancer().PowerUpFireShow();
    Lancer().PowerUpElectricShow();
    SweepOnce();

    EXPECT_EQ(Kills(), (std::vector<std::string>{"Target:Hip:Fire", "Near:Head:Electric", "Low:Head:Electric"}))
        << "the blast kills in the order the physics lists the limbs, each enemy once";
    EXPECT_FALSE(Dead("Far")) << "its nearest limb is 10.55 away";
    // Three enemies died, but the two killed by the blast give no label. Both kinds are added up,
    // so it does not matter which one the strike showed.
    EXPECT_EQ(LabelsShown('N') + LabelsShown('H'), 1) << "only the lancer's own kill is labelled";
    auto& lancer = Lancer();
    EXPECT_FALSE(lancer.PowerUpFireActive);
    EXPECT_FALSE(lancer.PowerUpElectricActive);
    EXPECT_FALSE(Find("Lancer/FireFx").activeSelf());
    EXPECT_FALSE(Find("Lancer/ElectricFx").activeSelf());
    EXPECT_TRUE(Find("Lancer/FireSpawn").activeSelf());
    EXPECT_EQ(PowerOps(), (std::vector<std::string>{"armed:fire", "armed:electric", "spent:fire", "spent:electric"}));

    // Two balls, one along the spawn point's up axis and one along its right axis, each pushed
    // by an impulse of 50 on a mass of 1.
    std::vector<host::Vector3> velocities;
    // The balls are scene roots, not children of the lancer. No frame has run since the sweep, so
    // each velocity is still the bare push, 50 / 1, and the ball along the up axis comes first.
    for (host::Object* root : H().Roots())
        if (root->GetComponent<lancer::FireBall>()) velocities.push_back(root->GetComponent<host::Rigidbody>()->velocity());
    ASSERT_EQ(velocities.size(), 2u);
    EXPECT_LT(glm::length(velocities[0] - host::Vector3{0, 50, 0}), 1e-3f);
    EXPECT_LT(glm::length(velocities[1] - host::Vector3{50, 0, 0}), 1e-3f);
}

TEST_F(PowerUps, ElectricAloneKillsTheStrikeWithTheElectricEffect) {
    LoadRich(SmallEnemy("Target", 0, 1.5f + HIP_BELOW));
    Lancer().PowerUpElectricShow();
    SweepOnce();
    // Target stands well within the blast as well, so the single record also shows that it is not
    // killed a second time.
    EXPECT_EQ(Kills(), (std::vector<std::string>{"Target:Hip:Electric"}));
}

TEST_F(PowerUps, NothingArmedNothingSpent) {
    // Near is 3 units away and would die in a blast, so its survival shows that none went off.
    LoadRich(SmallEnemy("Target", 0, 1.5f + HIP_BELOW) + SmallEnemy("Near", 3, 0));
    SweepOnce();
    EXPECT_EQ(Kills(), (std::vector<std::string>{"Target:Hip:Normal"}));
    EXPECT_FALSE(Dead("Near"));
    EXPECT_TRUE(PowerOps().empty());
    for (host::Object* root : H().Roots()) EXPECT_EQ(root->GetComponent<lancer::FireBall>(), nullptr);
}

// After the triggering kill the enemies are flown to in the list's order, which is not the
// order of distance: Far (10 away) first, then Right (7), then Below (6).
class AutoTarget : public PowerUps {
protected:
    void LoadRow() {
        LoadRich(SmallEnemy("Target", 0, 1.5f + HIP_BELOW) + SmallEnemy("Far", -6, 8) + SmallEnemy("Right", 6, 4) +
                 SmallEnemy("Below", 0, -6) + KILL_LABELS);
        // The list must be in place before the power-up is shown, since showing it marks the
        // enemies on that list.
        GiveEnemies({"Target", "Far", "Right", "Below"});
        Lancer().PowerUpAutoTargetShow();
    }
    // Frames until touch input is taken again, each trying a touch; false when it never is.
    bool FlyUntilInputReturns(int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            // Checked before the touch: once input is back, a touch would start an aim and the
            // expectation below would fail.
            if (Lancer().CanUseInput) return true;
            Touch(host::TouchPhase::Began, {500, 500});
            EXPECT_NE(Lancer().lancerStateIs, State::Aim) << "touch refused during the flight, frame " << i;
        }
        // The last touch's frame may be the one that gave input back, so the flag is read once
        // more.
        return Lancer().CanUseInput;
    }
};

TEST_F(AutoTarget, ShowingMarksEveryLivingEnemy) {
    LoadRich(SmallEnemy("Target", 0, 1.5f + HIP_BELOW) + SmallEnemy("Dead", -6, 8) + SmallEnemy("Alive", 6, 4));
    auto& dead = Get<lancer::EnemyBodyPart>("Dead/Spine");
    // Killed through its limb before the power-up is shown. It still goes into the list below, so
    // only its being dead can keep its marker off.
    dead.DetectEnemyToKill(dead.transform().position(), nullptr, lancer::EnemyHitEffect::Normal);
    GiveEnemies({"Target", "Dead", "Alive"});
    Lancer().PowerUpAutoTargetShow();
    EXPECT_TRUE(Find("Target/Marker").activeSelf());
    EXPECT_FALSE(Find("Dead/Marker").activeSelf());
    EXPECT_TRUE(Find("Alive/Marker").activeSelf());
    EXPECT_TRUE(Find("Lancer/AutoFx").activeSelf());
}

TEST_F(AutoTarget, VisitsTheEnemiesInListOrderRefusingTouchesAndKillsEachOnArrival) {
    LoadRow();
    // This kill starts the flight. Target is already dead by then, which leaves three enemies to
    // visit.
    SweepOnce();
    auto& lancer = Lancer();
    EXPECT_FALSE(lancer.CanUseInput);
    EXPECT_TRUE(lancer.isAutoTargetMoving);
    EXPECT_TRUE(lancer.PowerUpAutoTargetMode);
    // The flight's clock runs in frames and in physics steps alike.
    float elapsed = 0;
    std::vector<float> arrivedAt;
    for (int i = 0; i < 200 && lancer.isAutoTargetMoving; ++i) {
        // Read before the frame, so a different index afterwards means that the lancer reached its
        // target during this frame.
        const int target = lancer.currentAutoTargetIndex;
        const float time = host::Time::time(), fixedTime = host::Time::fixedTime();
        Touch(host::TouchPhase::Began, {500, 500});
        EXPECT_NE(lancer.lancerStateIs, State::Aim) << "touch refused during the flight";
        // Adds what both clocks gained. A frame of 1/60 s brings about as much again in physics
        // steps, so 0.4 s of flight passes in some twelve frames, and three flights stay far below
        // the limit of 200.
        elapsed += (host::Time::time() - time) + (host::Time::fixedTime() - fixedTime);
        if (lancer.currentAutoTargetIndex != target) arrivedAt.push_back(elapsed);
    }
    EXPECT_EQ(KilledWith(), (std::vector<std::string>{"Target:Normal", "Far:Normal", "Right:Normal", "Below:Normal"}));
    // Stops the test here if an arrival is missing, as the loop below reads three entries.
    ASSERT_EQ(arrivedAt.size(), 3u);
    // One flight of 0.4 s each, counted in frames and physics steps alike.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(arrivedAt[k], 0.4f * (k + 1), 0.04f) << k;
    // Coming down on Below the sweep meets its head first: a head shot.
    EXPECT_EQ(LabelsShown('N') + LabelsShown('H'), 4) << "the strike and each enemy flown to";
    EXPECT_EQ(Find("Lancer/Tip").transform().childCount(), 4) << "every kill hangs a limb on the tip";

    EXPECT_TRUE(lancer.CanUseInput);
    EXPECT_FALSE(lancer.PowerUpAutoTargetActive);
    EXPECT_TRUE(lancer.PowerUpAutoTargetMode) << "finished until the next pick-up";
    EXPECT_FALSE(Find("Lancer/AutoFx").activeSelf());
    // A touch was sent in each frame of the flight, and none of them was counted.
    EXPECT_EQ(lancer.NumberOfTotalTouches, 0);

    // Still flying, it goes on along its heading at its speed.
    ASSERT_EQ(lancer.lancerStateIs, State::Moving);
    const host::Vector3 before = Position();
    const host::Vector3 heading = Find("Lancer").transform().up();
    // The heading was read before this frame, so the flight must have left the lancer on a
    // straight course: the expected step is 2 units along that old up axis.
    Frames(1, 0.021);
    EXPECT_LT(glm::length(Position() - (before + heading * 2.0f)), 1e-3f);
}

TEST_F(AutoTarget, AnEnemyThatDiesOnTheWayIsStillFlownToAndGivesNoLabel) {
    LoadRow();
    SweepOnce();
    auto& right = Get<lancer::EnemyBodyPart>("Right/Spine");
    // Right dies before the flight's first frame, with an effect the flight does not use, so its
    // record cannot be mistaken for a kill on arrival.
    right.DetectEnemyToKill(right.transform().position(), nullptr, lancer::EnemyHitEffect::Fire);
    const host::Vector3 marker = Find("Right/Marker").transform().position();
    float closest = 1e9f;
    for (int i = 0; i < 200 && Lancer().isAutoTargetMoving; ++i) {
        Frames(1);
        // Measured from the tip, which sits 1.2 ahead of the lancer's origin. The tip is what has
        // to reach the marker.
        closest = std::min(closest, glm::length(Find("Lancer/Tip").transform().position() - marker));
    }
    EXPECT_LT(closest, 0.2f) << "the tip went to the dead enemy's marker";
    // Right comes second because it was killed just after the strike. It has no second entry, so
    // arriving at a dead enemy kills nothing.
    EXPECT_EQ(KilledWith(), (std::vector<std::string>{"Target:Normal", "Right:Fire", "Far:Normal", "Below:Normal"}));
    EXPECT_EQ(LabelsShown('N') + LabelsShown('H'), 3) << "the strike, Far and Below";
    EXPECT_TRUE(Lancer().CanUseInput);
}

TEST_F(AutoTarget, WithNobodyLeftNoFlightStartsAndInputStaysRefused) {
    LoadRich(SmallEnemy("Target", 0, 1.5f + HIP_BELOW));
    // The only enemy listed is the one the strike kills, so no living target is left when the
    // flight would begin.
    GiveEnemies({"Target"});
    Lancer().PowerUpAutoTargetShow();
    SweepOnce();
    EXPECT_TRUE(Dead("Target"));
    EXPECT_FALSE(Lancer().isAutoTargetMoving);
    // Thirty frames are more than twice what one flight takes. The power still counts as spent,
    // while its effect stays visible and touches stay refused.
    EXPECT_FALSE(FlyUntilInputReturns(30));
    EXPECT_TRUE(Find("Lancer/AutoFx").activeSelf());
    EXPECT_EQ(PowerOps(), (std::vector<std::string>{"armed:autoTarget", "spent:autoTarget"}));
}

TEST_F(AutoTarget, FireAndElectricGoOffAtTheStrikeAndTheFlightKillsNormally) {
    LoadRow();
    Lancer().PowerUpFireShow();
    Lancer().PowerUpElectricShow();
    // With the reach of 10 that the blast has in the first test, Below at 6 and Right at about 7
    // would die by electric and leave the flight less to do.
    Lancer().PowerUpElectricRadiusToEffect = 1;  // the blast reaches no one else here
    SweepOnce();
    EXPECT_TRUE(FlyUntilInputReturns(200));
    EXPECT_EQ(KilledWith(), (std::vector<std::string>{"Target:Fire", "Far:Normal", "Right:Normal", "Below:Normal"}));
    // The automatic flight was armed first but is spent last, after fire and electric have gone
    // off at the strike.
    EXPECT_EQ(PowerOps(), (std::vector<std::string>{"armed:autoTarget", "armed:fire", "armed:electric", "spent:fire",
                                                    "spent:electric", "spent:autoTarget"}));
}

// A multiplier pick-up 3 ahead holding five lancers, spread and turned, inactive until taken.
std::string Multiplier(const char* type) {
    std::string extras, refs;
    // Lancer i stands at x = i - 2 and is turned by 10 × (i - 2) degrees: Extra0 is at -2 with
    // -20, Extra4 at 2 with 20. A comma goes before each entry but the first, to keep the JSON
    // valid.
    for (int i = 0; i < 5; ++i) {
        const std::string n = "Extra" + std::to_string(i);
        extras += std::string(i ? ", " : "") + R"({"name": ")" + n + R"(", "position": [)" + std::to_string(i - 2) +
                  R"(, 0, 0], "rotation": [0, 0, )" + std::to_string(10 * (i - 2)) + R"(], "components": [
            {"type": "SpringLancerInput", "RayCastingDetectionLayers": 512, "AimSound": {"ref": "Multi/Extras/)" + n +
                  R"(/Aim", "component": "AudioSource"}, "RaycastStartPoint": {"ref": "Multi/Extras/)" + n +
                  R"(", "component": "Transform"}}],
            "children": [{"name": "Aim", "components": [{"type": "AudioSource", "playOnAwake": false}]}]})";
        refs += std::string(i ? ", " : "") + R"({"ref": "Multi/Extras/)" + n + R"(", "component": "SpringLancerInput"})";
    }
    // The box is 0.5 high around y = 3.25, so its near face is at y = 3. The references use the
    // full path below Multi, where the lancers are while the scene loads.
    return Box("Multi", 0, 3.25f, 4, 0.5f, 0,
               R"(, {"type": "PlayerMultiplyer", "LancerToSpawnBase": {"ref": "Multi/Extras"},
                    "PlayerMultiplyerTypeIs": ")" + std::string(type) + R"(", "AllLancerBeingSpawned": [)" + refs + "]}",
               R"(, {"name": "Extras", "active": false, "children": [)" + extras + "]}");
}

TEST_F(PowerUps, AMultiplierReleasesItsLancersWhereTheTakerIsWithItsStartPoseAndPowers) {
    LoadRich(Multiplier("PlayerMultiplyer5x") + SmallEnemy("Enemy", 30, 30));
    GiveEnemies({"Enemy"});
    // The taker started at (0, -3) and now flies through the pick-up from (0, 0), turned 15 degrees.
    auto& taker = Find("Lancer").transform();
    taker.SetPosition({0, -3, 0});
    // Stores (0, -3, 0) before the lancer is moved to the origin. The released lancers must come
    // out with this start, not with the place of the pick-up.
    Lancer().SaveLastSavedPosition();
    // At 5 degrees the ray meets the box about 0.26 left of its middle, well inside its width of
    // 4.
    taker.SetPositionAndRotation({0, 0, 0}, host::math::Euler(0, 0, 5));
    Lancer().PowerUpFireShow();
    SweepOnce();

    // Found by its bare name, which shows that it no longer hangs below Multi. Otherwise it would
    // vanish when Multi is switched off.
    auto& base = Find("Extras");  // out of the pick-up, at the scene root
    EXPECT_TRUE(base.activeSelf());
    EXPECT_LT(glm::length(base.transform().position()), 1e-4f);
    EXPECT_NEAR(lancer::SpringLancerInput::NormalizeAngle(base.transform().eulerAngles().z), 5, 1e-2);
    EXPECT_FALSE(Find("Multi").activeSelf()) << "taken once";
    EXPECT_NEAR(Get<host::AudioSource>("Lancer/Aim").volume, 0.2f, 1e-6);
    EXPECT_EQ(PowerOps().back(), "armed:multiplier");

    Frames(2);  // the released lancers start and fly
    for (int i = 0; i < 5; ++i) {
        const std::string n = "Extras/Extra" + std::to_string(i);
        auto& extra = Get<lancer::SpringLancerInput>(n);
        EXPECT_EQ(extra.lancerStateIs, State::Moving) << n;
        EXPECT_TRUE(extra.PowerUpFireActive) << n;
        EXPECT_FALSE(extra.PowerUpElectricActive) << n;
        EXPECT_FALSE(extra.PowerUpAutoTargetActive) << n;
        EXPECT_EQ(extra.LastSavedPosition, host::Vector3(0, -3, 0)) << n << ": the taker's start, kept past its own start";
        // Compares addresses: the released lancers share the taker's list.
        EXPECT_EQ(extra.AllEnemies, &enemies) << n;
        EXPECT_NEAR(Get<host::AudioSource>(n + "/Aim").volume, 0.2f, 1e-6) << n;
        // Along its own heading: the base's 5 degrees and its own turn.
        const float heading = lancer::SpringLancerInput::NormalizeAngle(Find(n).transform().eulerAngles().z);
        // For Extra0 this is 5 - 20 = -15 degrees. Both sides are normalized, so they compare
        // within the same range.
        EXPECT_NEAR(heading, lancer::SpringLancerInput::NormalizeAngle(5.0f + 10 * (i - 2)), 1e-2) << n;
    }
    const host::Vector3 before = Find("Extras/Extra0").transform().position();
    Frames(1, 0.021);
    const host::Vector3 step = Find("Extras/Extra0").transform().position() - before;
    // Measured in world space, so the 2 units would not come out if the shared base moved along as
    // well.
    EXPECT_LT(glm::length(step - Find("Extras/Extra0").transform().up() * 2.0f), 1e-3f);
}

// What the taker had armed. The two flags are independent, and the suite runs all four
// combinations.
struct MultiplyCase {
    bool fire, electric;
};

class SetupForMultiply : public PowerUps, public ::testing::WithParamInterface<MultiplyCase> {};

TEST_P(SetupForMultiply, ALancerCarriesFireOrElectricExactlyWhenTheTakerDid) {
    LoadRich();
    auto& lancer = Lancer();
    // The pose differs from the loaded one in both position and heading, so the checks after the
    // reset cannot pass by chance.
    lancer.SetupForMultiply({1, 2, 0}, host::math::Euler(0, 0, 90), GetParam().fire, GetParam().electric, 2);
    EXPECT_EQ(lancer.lancerStateIs, State::Moving);
    EXPECT_EQ(lancer.PowerUpFireActive, GetParam().fire);
    EXPECT_EQ(lancer.PowerUpElectricActive, GetParam().electric);
    EXPECT_EQ(Find("Lancer/FireFx").activeSelf(), GetParam().fire);
    EXPECT_EQ(Find("Lancer/ElectricFx").activeSelf(), GetParam().electric);
    EXPECT_NEAR(Get<host::AudioSource>("Lancer/Aim").volume, 0.1f, 1e-6);
    // Goes back to the saved pose, so the setup must have stored the one it was given and not the
    // origin where the scene put the lancer.
    lancer.ResetToRespawnPosition();
    EXPECT_EQ(Position(), host::Vector3(1, 2, 0));
    EXPECT_NEAR(Heading(), 90, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(Cases, SetupForMultiply,
                         ::testing::Values(MultiplyCase{false, false}, MultiplyCase{true, false},
                                           MultiplyCase{false, true}, MultiplyCase{true, true}),
                         [](const auto& info) {
                             // Builds a distinct name for each combination, such as
                             // "FireNoElectric" for {true, false}; googletest requires names to be
                             // unique within a suite.
                             return std::string(info.param.fire ? "Fire" : "NoFire") +
                                    (info.param.electric ? "Electric" : "NoElectric");
                         });

}  // namespace
}  // namespace lancertest
