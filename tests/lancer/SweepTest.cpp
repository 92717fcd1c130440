// The flying lancer's forward sweep on the real physics: mirrors and shields, the wall cool-down
// after them, portals and their cool-down, enemies within reach (through the hull that encloses
// their limbs), dead enemies passed, the item table, the exit of the playing area and the
// reused crack decals.

#include <cmath>

#include <gtest/gtest.h>

#include "host/core/Time.h"
#include "host/render/Animation.h"
#include "host/render/ParticleSystem.h"
#include "host/render/TrailRenderer.h"
#include "lancer/LancerTrace.h"
#include "level/Breakables.h"
#include "level/EnemyBaseController.h"
#include "level/EnemyBodyPart.h"
#include "tests/lancer/LancerFixture.h"
#include "tests/level/SmallEnemy.h"

namespace lancertest {
namespace {

using host::clients::HapticPattern;
using lancer::SpringLancerInput;

constexpr float DEG = 0.017453292f;

// The up axis of a lancer at `heading` degrees.
host::Vector3 Along(float heading) { return {-std::sin(heading * DEG), std::cos(heading * DEG), 0}; }

// The tests call the sweep directly, with no frame or physics step in between, so a change of
// position or heading right after it is the work of RaycastForward and not of flight.
class Sweep : public LancerTest {
protected:
    // Flying, swept once where it stands.
    void SweepOnce() {
        // A lancer that is already moving is not started again, so a test can prepare its own
        // flight before the sweep.
        if (Lancer().lancerStateIs != State::Moving) Lancer().LancerStartMovement();
        Lancer().RaycastForward();
    }
    // None stands for no pulse at all, which lets a table row expect silence.
    HapticPattern LastPulse() { return haptics.Pulses().empty() ? HapticPattern::None : haptics.Pulses().back().pattern; }
    bool Near(const host::Vector3& a, const host::Vector3& b, float tolerance = 1e-3f) {
        return glm::length(a - b) <= tolerance;
    }
};

// Flying up at a surface turned by a, the lancer leaves at heading 180 + 2a: 30 gives 240, 45
// gives 270 and -30 gives 120. A mirror leaves it at speed 70 and a shield at 200, against 100 in
// normal flight.
struct BounceCase {
    const char* name;
    const char* kind;
    float surfaceAngle;  // of a thin surface 4 units ahead
    float heading;       // after the bounce
    float speed;
    const char* op;
    HapticPattern pulse;
};

class Bounce : public Sweep, public ::testing::WithParamInterface<BounceCase> {};

// A thin surface turned by `a` about z and centred 4.1 ahead: the ray up the y axis meets its
// lower face at 4.1 - 0.1 / cos(a).
TEST_P(Bounce, ActsAtOnceAndTheLancerFliesOnFromTheContactAlongTheReflection) {
    const auto& c = GetParam();
    LoadRich(Box("Surface", 0, 4.1f, 10, 0.2f, c.surfaceAngle, std::string(R"(, {"type": ")") + c.kind + "\"}"));
    SweepOnce();
    // At 45 degrees the contact is at 4.1 - 0.1414 = 3.959. The lancer is then set 0.05 off the
    // surface along its new heading, here +x, which makes the expected position (0.05, 3.959).
    const float contactY = 4.1f - 0.1f / std::cos(c.surfaceAngle * DEG);
    EXPECT_TRUE(Near(Position(), host::Vector3{0, contactY, 0} + Along(c.heading) * 0.05f))
        << Position().x << ", " << Position().y;
    EXPECT_NEAR(Heading(), c.heading, 1e-2);
    EXPECT_NEAR(Lancer().initialZRotation, c.heading, 1e-2);
    EXPECT_EQ(Lancer().CurrentMovingSpeed, c.speed);
    EXPECT_EQ(Lancer().lancerStateIs, State::Moving);
    EXPECT_TRUE(Lancer().HookOnTip);
    // No frame runs between the sweep and this check, so the clock has not moved and the times can
    // be compared exactly.
    EXPECT_EQ(Lancer().lastReflectTime, host::Time::time());
    EXPECT_EQ(Get<host::Animation>("Lancer/Deflect").isPlaying(), std::string(c.kind) == "SheildScript");
    EXPECT_EQ(LastPulse(), c.pulse);
    ASSERT_FALSE(trace.Records("lancer").empty());
    EXPECT_EQ(trace.Records("lancer").back()["op"], c.op);

    // One physics step later it has flown one step along the new heading at the new speed.
    const host::Vector3 before = Position();
    // A frame of 0.021 s is just long enough for one 0.02 s step, which covers 1.4 units at speed
    // 70 and 4 units at 200.
    Frames(1, 0.021);
    EXPECT_TRUE(Near(Position() - before, Along(c.heading) * c.speed * 0.02f, 1e-2f));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Bounce,
    ::testing::Values(BounceCase{"MirrorFacingStraightBack", "MirrorScript", 0, 180, 70, "reflect", HapticPattern::MediumImpact},
                      BounceCase{"MirrorAt30", "MirrorScript", 30, 240, 70, "reflect", HapticPattern::MediumImpact},
                      BounceCase{"MirrorAt45", "MirrorScript", 45, 270, 70, "reflect", HapticPattern::MediumImpact},
                      BounceCase{"MirrorAtMinus30", "MirrorScript", -30, 120, 70, "reflect", HapticPattern::MediumImpact},
                      BounceCase{"ShieldAt45", "SheildScript", 45, 270, 200, "deflect", HapticPattern::HeavyImpact},
                      BounceCase{"ShieldFacingStraightBack", "SheildScript", 0, 180, 200, "deflect", HapticPattern::HeavyImpact}),
    [](const auto& info) { return std::string(info.param.name); });

// The rows bracket the cool-down: it still holds at 0.04 s and is over at 0.06 s. A change of its
// length inside that range leaves these cases passing.
struct CooldownCase {
    const char* name;
    float sinceReflect;  // seconds
    bool stops;
};

class WallAfterReflection : public Sweep, public ::testing::WithParamInterface<CooldownCase> {};

// A 45-degree mirror sends the lancer along +x toward a wall 2.95 ahead of the bounce.
TEST_P(WallAfterReflection, IsIgnoredForTheCooldownThenStopsTheLancerTurnedRound) {
    // The wall is 1 wide and centred at x 3.5, so its face is at x 3. It spans y 1 to 7 and so
    // covers the height of about 3.96 at which the lancer leaves the mirror.
    LoadRich(Box("Mirror", 0, 4.1f, 10, 0.2f, 45, R"(, {"type": "MirrorScript"})") + Box("Wall", 3.5f, 4, 1, 6));
    SweepOnce();
    ASSERT_NEAR(Heading(), 270, 1e-2);
    const host::Vector3 bounced = Position();
    // The bounce is moved back in time instead of letting the clock run. At speed 70 the lancer
    // would fly 4.2 units in 0.06 s, past the wall's face, and the sweep would no longer start
    // from the bounce.
    Lancer().lastReflectTime -= GetParam().sinceReflect;
    Lancer().RaycastForward();
    if (GetParam().stops) {
        EXPECT_EQ(Lancer().lancerStateIs, State::Idle);
        EXPECT_TRUE(Near(Position(), {3, bounced.y, 0}));
        // The wall's face looks along -x, and heading 90 is the one whose up axis is (-1, 0).
        EXPECT_NEAR(Heading(), 90, 1e-2);
        EXPECT_EQ(LastPulse(), HapticPattern::LightImpact);
    } else {
        EXPECT_EQ(Lancer().lancerStateIs, State::Moving);
        EXPECT_TRUE(Near(Position(), bounced));
        // The last pulse is still the mirror's, so the ignored wall gave none of its own.
        EXPECT_EQ(LastPulse(), HapticPattern::MediumImpact);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WallAfterReflection,
                         ::testing::Values(CooldownCase{"RightAfter", 0, false}, CooldownCase{"Within", 0.04f, false},
                                           CooldownCase{"After", 0.06f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Sweep, InFlightAMirrorThenAFarWallStopTheLancerAtTheWallFacingBack) {
    // The wall's face is at x 12, 11.95 past the bounce. The cool-down runs out during that
    // flight, so the wall stops the lancer although a nearer one would be ignored at first.
    LoadRich(Box("Mirror", 0, 4.1f, 10, 0.2f, 45, R"(, {"type": "MirrorScript"})") + Box("Wall", 12.5f, 4, 1, 6));
    Launch();
    Frames(60);
    EXPECT_EQ(Lancer().lancerStateIs, State::Idle);
    EXPECT_NEAR(Position().x, 12, 1e-3);
    EXPECT_NEAR(Heading(), 90, 1e-2);
    EXPECT_EQ(Lancer().LastSavedPosition, Position());
    std::vector<std::string> ops;
    // State changes are left out, so the list holds just the events of the flight in their order.
    for (auto& r : trace.Records("lancer"))
        if (r["op"] != "state") ops.push_back(r["op"]);
    EXPECT_EQ(ops, (std::vector<std::string>{"launch", "reflect", "stop"}));
    ASSERT_GE(haptics.Pulses().size(), 2u);
    EXPECT_EQ(haptics.Pulses()[0].pattern, HapticPattern::MediumImpact);
    EXPECT_EQ(haptics.Pulses()[1].pattern, HapticPattern::LightImpact);
}

// The lancer's offset from the entry is turned by the exit angle minus the entry angle and added
// to the exit; its heading turns by the same amount. From the origin the offset to A is (0, -4.6).
// With the exit at 90 it becomes (4.6, 0), so the lancer comes out at (24.6, 0) with heading 90.
struct PortalCase {
    const char* name;
    float entryAngle, exitAngle;
    host::Vector3 position;  // where the lancer comes out
    float heading;
};

class Portal : public Sweep, public ::testing::WithParamInterface<PortalCase> {
protected:
    // Portal A 4.6 ahead, portal B at (20, 0); each lets out at its own centre, turned with it.
    void LoadPortals(float entryAngle, float exitAngle) {
        // The two portals refer to each other, so passage works both ways. B alone has hit
        // particles, and they do not play on their own, so a playing B/Fx shows that B was hit.
        const std::string a = R"(, {"type": "PortalScript", "PortalLancerSpwanPos": {"ref": "A/Anchor", "component": "Transform"},
              "ConnectedPortal": {"ref": "B", "component": "PortalScript"}})";
        const std::string b = R"(, {"type": "PortalScript", "PortalLancerSpwanPos": {"ref": "B/Anchor", "component": "Transform"},
              "ConnectedPortal": {"ref": "A", "component": "PortalScript"},
              "OnHitParticals": {"ref": "B/Fx", "component": "ParticleSystem"}})";
        const std::string fx = R"(, {"name": "Fx", "components": [{"type": "ParticleSystem", "playOnAwake": false, "loop": false}]})";
        LoadRich(Box("A", 0, 4.6f, 4, 0.2f, entryAngle, a) + Box("B", 20, 0, 4, 0.2f, exitAngle, b, fx));
    }
};

TEST_P(Portal, CarriesTheLancersOffsetAndTurnOverToTheConnectedPortal) {
    const auto& c = GetParam();
    LoadPortals(c.entryAngle, c.exitAngle);
    // A trail with points to clear: the lancer walks a little before the flight.
    for (int i = 1; i <= 5; ++i) {
        Find("Lancer").transform().SetPosition({0, -0.5f * i, 0});
        Frames(1);
    }
    // The lancer goes back to the origin before the sweep because the expected positions are
    // measured from there. The assertion on the trail then gives the later count of zero its
    // meaning.
    Find("Lancer").transform().SetPosition({0, 0, 0});
    ASSERT_GT(Get<host::TrailRenderer>("Lancer/Trail").positionCount(), 0);

    SweepOnce();
    EXPECT_TRUE(Near(Position(), c.position)) << Position().x << ", " << Position().y;
    EXPECT_NEAR(Heading(), c.heading, 1e-2);
    EXPECT_EQ(Lancer().CurrentMovingSpeed, 100);
    EXPECT_EQ(Lancer().lancerStateIs, State::Moving);
    EXPECT_TRUE(Lancer().HookOnTip);
    EXPECT_EQ(Get<host::TrailRenderer>("Lancer/Trail").positionCount(), 0);
    EXPECT_EQ(haptics.Pulses().back().pattern, HapticPattern::Success);
    EXPECT_EQ(trace.Records("lancer").back()["op"], "portal");
}

INSTANTIATE_TEST_SUITE_P(Cases, Portal,
                         ::testing::Values(PortalCase{"Straight", 0, 0, {20, -4.6f, 0}, 0},
                                           PortalCase{"ExitTurned90", 0, 90, {24.6f, 0, 0}, 90},
                                           PortalCase{"ExitTurned180", 0, 180, {20, 4.6f, 0}, 180},
                                           PortalCase{"EntryTurned180", 180, 0, {20, 4.6f, 0}, 180}),
                         [](const auto& info) { return std::string(info.param.name); });

// With the exit turned by 90 the lancer comes out facing B. Without a cool-down the next sweep
// would send it straight back, and it would swing between the two portals.
TEST_F(Portal, WithinTheCooldownAPortalAheadOnlyPlaysItsHitEffects) {
    LoadPortals(0, 90);
    SweepOnce();
    ASSERT_TRUE(Near(Position(), {24.6f, 0, 0}));
    // Out of A the lancer heads for B, 4.5 ahead.
    Lancer().RaycastForward();
    EXPECT_TRUE(Near(Position(), {24.6f, 0, 0})) << "no second passage";
    EXPECT_TRUE(Get<host::ParticleSystem>("B/Fx").isPlaying());
    // B is turned by 90, so its 0.2 thickness lies along x and the face toward the lancer is at
    // 20.1. The effects move there, to the hit point, and not to the portal's centre.
    EXPECT_TRUE(Near(Find("B/Fx").transform().position(), {20.1f, 0, 0}));

    // Once the cool-down is over, B carries it back out of A.
    Lancer().lastPortalTime -= Lancer().portalCooldown + 0.01f;
    Lancer().RaycastForward();
    // The way back undoes the first passage: the offset (4.6, 0) from B turns by -90 into (0,
    // -4.6), which added to A at (0, 4.6) gives the origin with heading 0.
    EXPECT_TRUE(Near(Position(), {0, 0, 0})) << Position().x << ", " << Position().y;
    EXPECT_NEAR(Heading(), 0, 1e-2);
}

// The reach follows the distance flown in one 0.02 s step: 2 units at speed 100 and 4 at 200. A
// fixed reach of 2 would let a deflected lancer step over a limb between two sweeps.
struct EnemyCase {
    const char* name;
    float hipAhead;  // distance from the ray origin to the hip, the first limb on the ray
    float speed;
    bool hookOnTip;
    bool impaled;
};

class EnemyAhead : public Sweep, public ::testing::WithParamInterface<EnemyCase> {};

// The ray meets the enemy's hull first, 0.7 before the hip: the limb inside decides.
TEST_P(EnemyAhead, ALimbWithinReachIsImpaledOnTheHolderAndTheHullNeverStopsTheLancer) {
    const auto& c = GetParam();
    // HIP_BELOW is the distance from the enemy's origin down to the hip's lower face, so adding it
    // puts that face exactly hipAhead from the ray origin.
    LoadRich(leveltest::SmallEnemy("Enemy", 0, c.hipAhead + leveltest::HIP_BELOW) + KILL_LABELS);
    Lancer().LancerStartMovement();
    // Speed and holder are set after LancerStartMovement, because starting a flight sets the
    // normal speed and would overwrite the row's value.
    Lancer().CurrentMovingSpeed = c.speed;
    Lancer().HookOnTip = c.hookOnTip;
    // The reference is taken before the sweep: an impaled hip moves under the lancer's holder and
    // can no longer be found at Enemy/Hip.
    auto& hip = Find("Enemy/Hip").transform();
    Lancer().RaycastForward();
    EXPECT_EQ(Get<lancer::EnemyBaseController>("Enemy").IsDead, c.impaled);
    EXPECT_EQ(Lancer().lancerStateIs, State::Moving) << "the hull is no wall";
    // The kill costs the lancer neither position nor state; the limb is carried along by its new
    // parent.
    EXPECT_EQ(Position(), host::Vector3(0, 0, 0));
    if (c.impaled) {
        EXPECT_EQ(Kills(), (std::vector<std::string>{"Enemy:Hip:Normal"}));
        EXPECT_EQ(hip.parent(), &Find(c.hookOnTip ? "Lancer/Tip" : "Lancer/Base").transform());
        EXPECT_EQ(LabelsShown('N'), 1);
    } else {
        EXPECT_EQ(LabelsShown('N'), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EnemyAhead,
                         ::testing::Values(EnemyCase{"Close", 1, 100, true, true},
                                           EnemyCase{"JustWithinReach", 1.999f, 100, true, true},
                                           EnemyCase{"JustPastReach", 2.01f, 100, true, false},
                                           EnemyCase{"TwoAndAHalf", 2.5f, 100, true, false},
                                           EnemyCase{"OnTheBaseAfterATurn", 1.5f, 100, false, true},
                                           // A deflected lancer steps 4 units between sweeps.
                                           EnemyCase{"ShieldSpeedReachesTheNextStep", 3.9f, 200, true, true},
                                           EnemyCase{"ShieldSpeedPastTheNextStep", 4.1f, 200, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Sweep, AHeadImpaledFromAboveShowsAHeadShotLabel) {
    // The lancer is turned to face down and the enemy is placed below it, with the top of its head
    // 1.5 from the origin and so within the reach of 2. From below, the hip would be met first.
    LoadRich(leveltest::SmallEnemy("Enemy", 0, -1.5f - leveltest::HEAD_ABOVE) + KILL_LABELS);
    Find("Lancer").transform().SetEulerAngles({0, 0, 180});
    SweepOnce();
    // The hit effect stays Normal for a head; the limb's name and the label are what mark the head
    // shot.
    EXPECT_EQ(Kills(), (std::vector<std::string>{"Enemy:Head:Normal"}));
    EXPECT_EQ(LabelsShown('H'), 1);
    EXPECT_EQ(LabelsShown('N'), 0);
}

// In the last row the wall begins 0.0005 behind the hip's face at 1. A search that went on from
// further past that face would start inside the wall, so the step past a dead limb has to be
// smaller than this gap.
struct DeadCase {
    const char* name;
    float wallFace;  // where a wall behind the enemy starts on the ray, or 0 for none
};

class DeadEnemyAhead : public Sweep, public ::testing::WithParamInterface<DeadCase> {};

// The enemy's hip, the first limb on the ray, starts 1 ahead.
TEST_P(DeadEnemyAhead, IsPassedAndWhatLiesBehindItStillCounts) {
    const float wallFace = GetParam().wallFace;
    // The box is 1 high, so its centre goes half a unit behind the wanted face.
    const std::string wall = wallFace > 0 ? Box("Wall", 0, wallFace + 0.5f, 10, 1) : "";
    LoadRich(leveltest::SmallEnemy("Enemy", 0, 1 + leveltest::HIP_BELOW) + wall + KILL_LABELS);
    auto& spine = Get<lancer::EnemyBodyPart>("Enemy/Spine");
    // The enemy is killed through its spine and without a holder, so the hip stays in its place on
    // the ray. The assertion makes sure that the enemy is dead before the sweep, as the single
    // kill counted below must be this one.
    ASSERT_TRUE(spine.DetectEnemyToKill(spine.transform().position(), nullptr, lancer::EnemyHitEffect::Normal));
    SweepOnce();
    EXPECT_EQ(Kills().size(), 1u) << "no second kill";
    EXPECT_EQ(LabelsShown('N'), 0);
    if (wallFace > 0) {
        EXPECT_EQ(Lancer().lancerStateIs, State::Idle);
        EXPECT_TRUE(Near(Position(), {0, wallFace, 0})) << Position().y;
    } else {
        EXPECT_EQ(Lancer().lancerStateIs, State::Moving);
        EXPECT_EQ(Position(), host::Vector3(0, 0, 0));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DeadEnemyAhead,
                         ::testing::Values(DeadCase{"NothingBehind", 0}, DeadCase{"WallBehind", 4},
                                           // The dead hip sunk into a wall, all but a sliver of
                                           // half a millimetre: the wall is met just past the hip's face.
                                           DeadCase{"WallHoldingTheHip", 1.0005f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The item reach is 5 and includes its limit: a face at exactly 5 acts and one at 5.01 does not.
// That is further than the enemy reach at either speed tested above.
struct ItemCase {
    const char* name;
    const char* kind;
    float distance;  // to the item's face
    bool acts;
    bool pickUp;     // hides itself; its effects leave it first
    HapticPattern pulse;
};

class ItemAhead : public Sweep, public ::testing::WithParamInterface<ItemCase> {};

// Every item plays its hit effects at the hit point after the lancer's reaction, and only
// within the item reach.
TEST_P(ItemAhead, PlaysItsHitEffectsWithinReach) {
    const auto& c = GetParam();
    const std::string item = std::string(R"(, {"type": ")") + c.kind + R"(",
        "OnHitParticals": {"ref": "Item/Fx", "component": "ParticleSystem"},
        "SoundToPlayOnHit": {"ref": "Item/Sound", "component": "AudioSource"}})";
    // Particles and sound are both kept from playing on awake, so finding them playing means that
    // the sweep started them.
    const std::string effects = R"(, {"name": "Fx", "components": [{"type": "ParticleSystem", "playOnAwake": false, "loop": false}]},
        {"name": "Sound", "components": [{"type": "AudioSource", "playOnAwake": false, "clip": {"asset": "data/sounds/Tone"}}]})";
    // Half a unit thick, so the face lies exactly at the distance.
    LoadRich(Box("Item", 0, c.distance + 0.25f, 4, 0.5f, 0, item, effects));
    // Both references are taken before the sweep, because a pick-up detaches its effects and the
    // paths under Item would no longer lead to them.
    auto& fx = Get<host::ParticleSystem>("Item/Fx");
    auto& sound = Get<host::AudioSource>("Item/Sound");
    SweepOnce();
    EXPECT_EQ(fx.isPlaying(), c.acts);
    EXPECT_EQ(sound.isPlaying(), c.acts);
    if (c.acts) {
        EXPECT_TRUE(Near(fx.transform().position(), {0, c.distance, 0}));
    }
    const bool detached = c.acts && c.pickUp;
    // A child of an inactive object is inactive too, so the effects of a pick-up have to leave it
    // before it hides, or they would be cut off at once. Items that stay visible keep theirs as
    // children.
    EXPECT_EQ(fx.transform().parent() == nullptr, detached);
    EXPECT_EQ(sound.transform().parent() == nullptr, detached);
    EXPECT_EQ(Find("Item").activeSelf(), !detached);
    EXPECT_EQ(LastPulse(), c.acts ? c.pulse : HapticPattern::None);
    EXPECT_EQ(Lancer().lancerStateIs, State::Moving);
    EXPECT_EQ(Position(), host::Vector3(0, 0, 0)) << "none of these moves the lancer";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ItemAhead,
    ::testing::Values(ItemCase{"PlainItem", "InLevelItems", 4, true, false, HapticPattern::None},
                      ItemCase{"PlainItemAtTheLimit", "InLevelItems", 5, true, false, HapticPattern::None},
                      ItemCase{"PlainItemPastTheLimit", "InLevelItems", 5.01f, false, false, HapticPattern::None},
                      ItemCase{"Breakable", "Breakables", 4, true, false, HapticPattern::SoftImpact},
                      ItemCase{"FirePickUp", "FireAttacher", 4, true, true, HapticPattern::Success},
                      ItemCase{"ElectricPickUp", "ElectricAttacher", 3, true, true, HapticPattern::Success},
                      ItemCase{"AutoTargetPickUp", "AutoTargetAttacher", 2, true, true, HapticPattern::Success},
                      ItemCase{"PickUpPastTheLimit", "FireAttacher", 6, false, true, HapticPattern::None}),
    [](const auto& info) { return std::string(info.param.name); });

struct ArmCase {
    const char* name;
    const char* kind;
    bool fire, electric, autoTarget;
    const char* power;
};

class PickUpAhead : public Sweep, public ::testing::WithParamInterface<ArmCase> {};

TEST_P(PickUpAhead, ArmsItsPowerUpWithItsVisual) {
    const auto& c = GetParam();
    // The box is 0.2 thick, so its face is at 2.9, well within the item reach.
    LoadRich(Box("Item", 0, 3, 4, 0.2f, 0, std::string(R"(, {"type": ")") + c.kind + "\"}"));
    SweepOnce();
    auto& lancer = Lancer();
    // All three flags are checked in each row, so a pick-up that armed a second power-up as well
    // would fail.
    EXPECT_EQ(lancer.PowerUpFireActive, c.fire);
    EXPECT_EQ(lancer.PowerUpElectricActive, c.electric);
    EXPECT_EQ(lancer.PowerUpAutoTargetActive, c.autoTarget);
    EXPECT_EQ(Find("Lancer/FireFx").activeSelf(), c.fire);
    EXPECT_EQ(Find("Lancer/FireSpawn").activeSelf(), !c.fire) << "the spawn point hides while fire is armed";
    EXPECT_EQ(Find("Lancer/ElectricFx").activeSelf(), c.electric);
    EXPECT_EQ(Find("Lancer/AutoFx").activeSelf(), c.autoTarget);
    auto armed = trace.Records("lancer");
    ASSERT_FALSE(armed.empty());
    EXPECT_EQ(armed.back()["op"], "armed");
    EXPECT_EQ(armed.back()["power"], c.power);
}

INSTANTIATE_TEST_SUITE_P(Cases, PickUpAhead,
                         ::testing::Values(ArmCase{"Fire", "FireAttacher", true, false, false, "fire"},
                                           ArmCase{"Electric", "ElectricAttacher", false, true, false, "electric"},
                                           ArmCase{"AutoTarget", "AutoTargetAttacher", false, false, true, "autoTarget"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Sweep, ABreakableAheadBreaksAndTheLancerFliesOn) {
    LoadRich(Box("Prop", 0, 3, 2, 1, 0, R"(, {"type": "Breakables"})"));
    SweepOnce();
    EXPECT_TRUE(Get<lancer::Breakables>("Prop").IsBroken);
    // One physics step is enough to show that the broken prop, whose face was 2.5 ahead, neither
    // stopped the lancer nor turned it back.
    Frames(1, 0.021);
    EXPECT_GT(Position().y, 0);
}

TEST_F(Sweep, TheExitReturnsTheLancerToItsSavedPoseAndLeavesACrackAtTheExit) {
    LoadRich(Box("Exit", 0, 4.5f, 10, 1, 0, R"(, {"type": "ExitSafeArea"})"));
    // The pose to save differs from the origin in both place and turn. The lancer is then moved
    // back to the origin, so a return to the saved pose cannot be mistaken for staying put.
    Find("Lancer").transform().SetPositionAndRotation({1, -2, 0}, host::math::Euler(0, 0, 30));
    Lancer().SaveLastSavedPosition();
    Find("Lancer").transform().SetPositionAndRotation({0, 0, 0}, host::math::Identity());
    SweepOnce();
    EXPECT_EQ(Lancer().lancerStateIs, State::Idle);
    EXPECT_TRUE(Near(Position(), {1, -2, 0}));
    EXPECT_NEAR(Heading(), 30, 1e-2);
    EXPECT_FALSE(Lancer().HookOnTip);
    // Crack and burst are found by their bare names, without the Lancer/ prefix, because they are
    // detached when used. Otherwise the lancer's return would carry them away from the exit.
    EXPECT_TRUE(Near(Find("Crack0").transform().position(), {0, 4.5f, 0})) << "half a unit behind the exit's face";
    EXPECT_TRUE(Find("Crack0").activeSelf());
    EXPECT_TRUE(Near(Find("Burst").transform().position(), {0, 4, 0}));
    EXPECT_TRUE(Get<host::ParticleSystem>("Burst").isPlaying());
    EXPECT_EQ(LastPulse(), HapticPattern::LightImpact);
}

TEST_F(Sweep, NoRayOriginNoSweep) {
    LoadRich(Box("Wall", 0, 3, 10, 1));
    // The wall's face is 2.5 ahead and would stop the lancer. Without a ray origin the sweep does
    // nothing: the flight goes on and the hit stays empty.
    Lancer().RaycastStartPoint = nullptr;
    SweepOnce();
    EXPECT_EQ(Lancer().lancerStateIs, State::Moving);
    EXPECT_EQ(Lancer().hit.collider, nullptr);
}

class WallEffects : public Sweep {};

// Three decals in the pool: the fourth wall hit moves the first crack.
TEST_F(WallEffects, TheDecalPoolIsReusedInRotation) {
    LoadRich();
    auto& lancer = Lancer();
    Find("Lancer").transform().SetEulerAngles({0, 0, 20});
    // The index is the decal to use next, read here after each hit. It starts at 0 and wraps after
    // 2, so hits 0 to 3 use cracks 0, 1, 2 and 0.
    const int expectedIndex[] = {1, 2, 0, 1};
    for (int i = 0; i < 4; ++i) {
        lancer.CreateWallEffect({0, -1, 0}, {float(i), 10, 0});
        EXPECT_EQ(lancer.WallCrackPoolIndex, expectedIndex[i]) << i;
    }
    auto& first = Find("Crack0").transform();
    EXPECT_EQ(first.parent(), nullptr);
    EXPECT_TRUE(Find("Crack0").activeSelf());
    // The crack sits half a unit from the contact against the surface normal: with normal (0, -1)
    // and contact y 10 that is 10.5. The burst below stays at the contact itself.
    EXPECT_TRUE(Near(first.position(), {3, 10.5f, 0})) << "moved by the fourth hit, behind the surface";
    EXPECT_TRUE(Near(first.forward(), {0, 1, 0})) << "facing into the wall";
    EXPECT_TRUE(Near(Find("Crack1").transform().position(), {1, 10.5f, 0}));
    EXPECT_TRUE(Near(Find("Crack2").transform().position(), {2, 10.5f, 0}));
    EXPECT_TRUE(Near(lancer.WallPointPos, {3, 10.5f, 0}));

    auto& burst = Find("Burst").transform();
    EXPECT_EQ(burst.parent(), nullptr);
    EXPECT_TRUE(Near(burst.position(), {3, 10, 0}));
    // The burst takes its turn from the lancer, set to 20 above, and not from the wall's normal.
    EXPECT_NEAR(lancer::SpringLancerInput::NormalizeAngle(burst.eulerAngles().z), 20, 1e-2) << "the lancer's turn";
    EXPECT_TRUE(Get<host::ParticleSystem>("Burst").isPlaying());
}

TEST_F(WallEffects, AnIndexFromOutsideThePoolStartsAgainAtTheFirst) {
    LoadRich();
    // The pool holds three decals, so 7 is no valid index. It is replaced by 0 before use, and the
    // index moves on to 1 as after an ordinary first hit.
    Lancer().WallCrackPoolIndex = 7;
    Lancer().CreateWallEffect({1, 0, 0}, {5, 0, 0});
    EXPECT_TRUE(Near(Find("Crack0").transform().position(), {4.5f, 0, 0}));
    EXPECT_EQ(Lancer().WallCrackPoolIndex, 1);
}

TEST_F(WallEffects, SwitchedOffNothingMoves) {
    LoadRich();
    Lancer().CanCreateWallEffects = false;
    Lancer().CreateWallEffect({0, -1, 0}, {0, 10, 0});
    // The paths still run through the lancer, so the lookup itself shows that crack and burst were
    // not detached.
    EXPECT_FALSE(Find("Lancer/Crack0").activeSelf());
    EXPECT_FALSE(Get<host::ParticleSystem>("Lancer/Burst").isPlaying());
    EXPECT_EQ(Lancer().WallCrackPoolIndex, 0);
}

struct VolumeCase {
    int type;
    float volume;
};

TEST_F(Sweep, TheAimSoundIsDividedByTheMultiplier) {
    LoadRich();
    // Types 0, 1 and 2 divide the volume by 3, 5 and 10, and the unknown type 7 leaves it alone.
    // The volume is set back to 1 in each pass, so that one division does not build on the last.
    for (auto [type, volume] : {VolumeCase{0, 1.0f / 3}, VolumeCase{1, 0.2f}, VolumeCase{2, 0.1f}, VolumeCase{7, 1}}) {
        auto& sound = Get<host::AudioSource>("Lancer/Aim");
        sound.volume = 1;
        Lancer().ChangeAudioSound(type);
        EXPECT_NEAR(sound.volume, volume, 1e-6) << type;
    }
}

}  // namespace
}  // namespace lancertest
