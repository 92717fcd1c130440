// The autoplay bot on small scenes on the real physics: where it predicts a launch goes
// (walls, enemies dead and alive, mirrors, portals, exits, pick-ups), which heading it picks,
// and how it plays that heading through touches alone.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/ShotPrediction.h"
#include "tests/lancer/LancerFixture.h"

namespace {

using app::ShotEnd;
using lancer::SpringLancerInput;

// An object with one level-item kind and a box on the lancer's layer.
std::string Item(const std::string& name, const std::string& kind, float x, float y, float angle, float sx, float sy,
                 const std::string& fields = "") {
    return R"(, {"name": ")" + name + R"(", "layer": 9, "position": [)" + std::to_string(x) + ", " + std::to_string(y) +
           R"(, 0], "rotation": [0, 0, )" + std::to_string(angle) + R"(], "components": [{"type": ")" + kind + "\"" + fields +
           R"(}, {"type": "BoxCollider", "Size": [)" + std::to_string(sx) + ", " + std::to_string(sy) + ", 2]}]}";
}

// An enemy standing at (x, y): a controller, a handler and one body part of radius 0.5.
std::string Enemy(const std::string& name, float x, float y) {
    return R"(, {"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", " + std::to_string(y) +
           R"(, 0], "components": [{"type": "EnemyBaseController", "enemyHandler": {"ref": ")" + name +
           R"(", "component": "EnemyHandler"}}, {"type": "EnemyHandler", "BodyParts": [{"ref": ")" + name +
           R"(/Hip", "component": "EnemyBodyPart"}]}], "children": [{"name": "Hip", "layer": 9, "components": [
             {"type": "EnemyBodyPart", "enemyBodyPartIs": "Hip"}, {"type": "SphereCollider", "Radius": 0.5}]}]})";
}

// A box room of 40 × 40 round the lancer.
std::string Room() {
    using lancertest::Wall;
    return Wall("Top", 0, 20, 40, 1) + Wall("Bottom", 0, -20, 40, 1) + Wall("Left", -20, 0, 1, 40) + Wall("Right", 20, 0, 1, 40);
}

class BotTest : public lancertest::LancerTest {
protected:
    void LoadLevel(const std::string& scene, const std::vector<std::string>& enemies) {
        Load(scene + R"(, {"name": "GameArea", "components": [{"type": "GameAreaHandler"}]})");
        for (const auto& name : enemies) levelEnemies.emplace_back(&Get<lancer::EnemyBaseController>(name));
        Lancer().AllEnemies = &levelEnemies;
        Get<lancer::GameAreaHandler>("GameArea").MainLancerInUse = &Lancer();
        Frames(1);
    }
    app::ShotOutcome Shot(float heading) { return app::PredictShot(Lancer(), heading); }

    std::vector<host::Ref<lancer::EnemyBaseController>> levelEnemies;
};

TEST_F(BotTest, AStraightShotEndsAtTheFirstWallOrLivingEnemyOnItsLine) {
    LoadLevel(Room() + Enemy("Near", 0, 8) + Enemy("Aside", -8, 0), {"Near", "Aside"});
    const auto up = Shot(0);
    EXPECT_EQ(up.end, ShotEnd::Enemy);
    EXPECT_EQ(up.enemy, &Get<lancer::EnemyBaseController>("Near"));
    EXPECT_NEAR(up.endPoint.y, 7.5f, 1e-3);

    const auto left = Shot(90);  // heading 90 flies toward -x
    EXPECT_EQ(left.end, ShotEnd::Enemy);
    EXPECT_EQ(left.enemy, &Get<lancer::EnemyBaseController>("Aside"));

    const auto down = Shot(180);
    EXPECT_EQ(down.end, ShotEnd::Wall);
    EXPECT_NEAR(down.endPoint.y, -19.5f, 1e-3);
    EXPECT_EQ(down.bounces, 0);
}

TEST_F(BotTest, ADeadEnemyIsFlownThroughAndAPickUpOnTheWayIsNoted) {
    LoadLevel(Room() + Enemy("Dead", 0, 5) + Item("Fire", "FireAttacher", 0, 9, 0, 1, 1) + Enemy("Alive", 0, 14),
              {"Dead", "Alive"});
    Get<lancer::EnemyBaseController>("Dead").IsDead = true;
    const auto shot = Shot(0);
    EXPECT_EQ(shot.end, ShotEnd::Enemy);
    EXPECT_EQ(shot.enemy, &Get<lancer::EnemyBaseController>("Alive"));
    EXPECT_TRUE(shot.takesPickUp);
    EXPECT_FALSE(shot.breaksProp);
}

TEST_F(BotTest, AMirrorAtFortyFiveDegreesSendsTheShotSideways) {
    // Straight up meets the mirror; the enemy on the right is behind a wall from the start.
    LoadLevel(Room() + Item("Mirror", "MirrorScript", 0, 10, 45, 4, 0.2f) + Enemy("Hidden", 12, 10) +
                  lancertest::Wall("Cover", 6, 4, 0.5f, 8),
              {"Hidden"});
    const auto shot = Shot(0);
    EXPECT_EQ(shot.end, ShotEnd::Enemy);
    EXPECT_EQ(shot.bounces, 1);
    EXPECT_NEAR(shot.endPoint.y, 10, 0.6f);
}

TEST_F(BotTest, TheExitOfThePlayingAreaEndsTheShot) {
    LoadLevel(Room() + Item("Exit", "ExitSafeArea", 0, 12, 0, 10, 1) + Enemy("Behind", 0, 16), {"Behind"});
    EXPECT_EQ(Shot(0).end, ShotEnd::Exit);
}

// An item listed after its collider and its renderer, as content may list it, is still told apart
// from a wall.
struct ItemCase {
    const char* kind;
    ShotEnd end;
    bool pickUp, prop;
};

class BotItemListedLast : public BotTest, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(BotItemListedLast, IsMetAsTheItemItIs) {
    const ItemCase& c = GetParam();
    LoadLevel(Room() + R"(, {"name": "Thing", "layer": 9, "position": [0, 8, 0], "components": [
                  {"type": "BoxCollider", "Size": [2, 1, 2]}, {"type": "MeshRenderer"}, {"type": ")" + std::string(c.kind) +
                  R"("}]})" +
                  Enemy("Behind", 0, 14),
              {"Behind"});
    const auto shot = Shot(0);
    EXPECT_EQ(shot.end, c.end);
    EXPECT_EQ(shot.takesPickUp, c.pickUp);
    EXPECT_EQ(shot.breaksProp, c.prop);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BotItemListedLast,
                         ::testing::Values(ItemCase{"FireAttacher", ShotEnd::Enemy, true, false},
                                           ItemCase{"Breakables", ShotEnd::Enemy, false, true},
                                           ItemCase{"ExitSafeArea", ShotEnd::Exit, false, false}),
                         [](const ::testing::TestParamInfo<ItemCase>& info) { return std::string(info.param.kind); });

struct PortalCase {
    float turn;         // the exit's rotation about z
    float exitHeading;  // where the lancer then flies
};

class BotPortal : public BotTest, public ::testing::WithParamInterface<PortalCase> {};

TEST_P(BotPortal, APortalCarriesTheShotToItsPairWithTheTurn) {
    // The exit stands at (10, -12) with a spawn point 2 above it (in its own frame); an enemy
    // waits 6 units out along the exit's heading.
    const float turn = GetParam().turn;
    const float a = GetParam().exitHeading * host::math::Deg2Rad;
    const float t = turn * host::math::Deg2Rad;
    const float sx = 10 - 2 * std::sin(t), sy = -12 + 2 * std::cos(t);
    const float ex = sx - 8 * std::sin(a), ey = sy + 8 * std::cos(a);
    std::string portals =
        Item("PortalIn", "PortalScript", 0, 10, 0, 2, 0.2f,
             R"(, "ConnectedPortal": {"ref": "PortalOut", "component": "PortalScript"},
                "PortalLancerSpwanPos": {"ref": "PortalIn", "component": "Transform"})");
    portals += R"(, {"name": "PortalOut", "layer": 9, "position": [10, -12, 0], "rotation": [0, 0, )" + std::to_string(turn) +
               R"(], "components": [{"type": "PortalScript", "ConnectedPortal": {"ref": "PortalIn", "component": "PortalScript"},
                  "PortalLancerSpwanPos": {"ref": "PortalOut/Spawn", "component": "Transform"}},
                  {"type": "BoxCollider", "Size": [2, 0.2, 2]}],
                 "children": [{"name": "Spawn", "position": [0, 2, 0]}]})";
    LoadLevel(Room() + portals + Enemy("There", ex, ey), {"There"});
    const auto shot = Shot(0);
    EXPECT_EQ(shot.end, ShotEnd::Enemy) << "turn " << turn;
    EXPECT_EQ(shot.bounces, 1);
}

INSTANTIATE_TEST_SUITE_P(Turns, BotPortal, ::testing::Values(PortalCase{0, 0}, PortalCase{90, 90}, PortalCase{-120, 240}));

TEST_F(BotTest, WithNoStraightShotTheBotPicksTheMirrorPath) {
    LoadLevel(Room() + Item("Mirror", "MirrorScript", 0, 10, 45, 4, 0.2f) + Enemy("Hidden", 12, 10) +
                  lancertest::Wall("Cover", 6, 4, 0.5f, 8),
              {"Hidden"});
    app::AutoplayBot bot(H(), *input, 7);
    const auto plan = bot.Choose(Lancer());
    EXPECT_EQ(plan.aim, app::AutoplayBot::Aim::Enemy);
    const auto shot = Shot(plan.heading);
    EXPECT_EQ(shot.end, ShotEnd::Enemy);
    EXPECT_EQ(shot.bounces, 1);
}

TEST_F(BotTest, WithNoEnemyInReachThePickUpComesNextThenAWall) {
    LoadLevel(Room() + lancertest::Wall("Box1", 0, 6, 30, 1) + Item("Fire", "FireAttacher", 8, 0, 0, 1, 1) +
                  Enemy("Boxed", 0, 12),
              {"Boxed"});
    app::AutoplayBot bot(H(), *input, 1);
    const auto plan = bot.Choose(Lancer());
    EXPECT_EQ(plan.aim, app::AutoplayBot::Aim::PickUp);
    EXPECT_TRUE(Shot(plan.heading).takesPickUp);

    Find("Fire").SetActive(false);
    Frames(1);
    const auto guess = bot.Choose(Lancer());
    EXPECT_EQ(guess.aim, app::AutoplayBot::Aim::Guess);
    EXPECT_EQ(Shot(guess.heading).end, ShotEnd::Wall);
}

TEST_F(BotTest, OnePredictorTellsApartEverythingItMeetsHeadingAfterHeading) {
    // Up an enemy, left the exit, down a pick-up before the wall, right a mirror that sends the
    // shot up to a second enemy. Each heading comes twice, in both orders, so every collider
    // is met again after others.
    LoadLevel(Room() + Enemy("Up", 0, 10) + Item("Exit", "ExitSafeArea", -10, 0, 0, 1, 10) +
                  Item("Fire", "FireAttacher", 0, -6, 0, 1, 1) + Item("Mirror", "MirrorScript", 10, 0, 45, 4, 0.2f) +
                  Enemy("Side", 10, 10),
              {"Up", "Side"});
    struct Expected {
        float heading;
        ShotEnd end;
        const char* enemy;  // or null
        bool pickUp;
        int bounces;
    };
    const Expected headings[] = {
        {0, ShotEnd::Enemy, "Up", false, 0},       {90, ShotEnd::Exit, nullptr, false, 0},
        {180, ShotEnd::Wall, nullptr, true, 0},    {270, ShotEnd::Enemy, "Side", false, 1},
        {270, ShotEnd::Enemy, "Side", false, 1},   {180, ShotEnd::Wall, nullptr, true, 0},
        {90, ShotEnd::Exit, nullptr, false, 0},    {0, ShotEnd::Enemy, "Up", false, 0},
    };
    app::ShotPredictor predictor(Lancer());
    for (const Expected& e : headings) {
        SCOPED_TRACE("heading " + std::to_string(e.heading));
        const app::ShotOutcome shot = predictor.Predict(e.heading);
        EXPECT_EQ(shot.end, e.end);
        EXPECT_EQ(shot.enemy, e.enemy ? &Get<lancer::EnemyBaseController>(e.enemy) : nullptr);
        EXPECT_EQ(shot.takesPickUp, e.pickUp);
        EXPECT_EQ(shot.bounces, e.bounces);
    }
}

TEST_F(BotTest, SearchingAroundTheLancerChangesNoOutcome) {
    // Walls near and far, an enemy, the exit, a pick-up, a mirror towards a second enemy and
    // a dead one on the way: every heading of the circle flies the same, to the last bit.
    LoadLevel(Room() + Enemy("Up", 0, 10) + Item("Exit", "ExitSafeArea", -10, 0, 0, 1, 10) +
                  Item("Fire", "FireAttacher", 0, -6, 0, 1, 1) + Item("Mirror", "MirrorScript", 10, 0, 45, 4, 0.2f) +
                  Enemy("Side", 10, 10) + Enemy("Dead", -5, -5) + lancertest::Wall("Post", 3, -3, 0.5f, 0.5f),
              {"Up", "Side", "Dead"});
    Get<lancer::EnemyBaseController>("Dead").IsDead = true;
    app::ShotPredictor plain(Lancer()), searching(Lancer());
    searching.SearchAround();
    for (float heading = 0.25f; heading < 360; heading += 0.5f) {
        SCOPED_TRACE("heading " + std::to_string(heading));
        const app::ShotOutcome want = plain.Predict(heading), got = searching.Predict(heading);
        EXPECT_EQ(got.end, want.end);
        EXPECT_EQ(got.enemy, want.enemy);
        EXPECT_EQ(got.takesPickUp, want.takesPickUp);
        EXPECT_EQ(got.breaksProp, want.breaksProp);
        EXPECT_EQ(got.bounces, want.bounces);
        EXPECT_EQ(got.length, want.length);
        EXPECT_EQ(got.endPoint, want.endPoint);
    }
}

struct MarginCase {
    const char* name;
    bool gap;  // walls at y = 8 leave a slit only a dead-on shot at (0, 15) gets through
    std::vector<std::pair<const char*, host::Vector2>> enemies;  // in the order the level lists them
    float expectedHeading;
};

class BotMargin : public BotTest, public ::testing::WithParamInterface<MarginCase> {};

TEST_P(BotMargin, TheWidestMarginWinsThenTheShorterFlightWhateverTheOrder) {
    std::string scene = Room();
    if (GetParam().gap) scene += lancertest::Wall("SlitL", -5.05f, 8, 10, 0.5f) + lancertest::Wall("SlitR", 5.05f, 8, 10, 0.5f);
    std::vector<std::string> names;
    for (const auto& [name, at] : GetParam().enemies) {
        scene += Enemy(name, at.x, at.y);
        names.emplace_back(name);
    }
    LoadLevel(scene, names);
    app::AutoplayBot bot(H(), *input, 1);
    const auto plan = bot.Choose(Lancer());
    EXPECT_EQ(plan.aim, app::AutoplayBot::Aim::Enemy);
    EXPECT_NEAR(host::math::DeltaAngle(plan.heading, GetParam().expectedHeading), 0, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Candidates, BotMargin,
    ::testing::Values(
        // Behind the slit no side shot gets through: the far open enemy is the safer shot.
        MarginCase{"NarrowFirst", true, {{"Slit", {0, 15}}, {"Open", {-18, 0}}}, 90},
        MarginCase{"NarrowLast", true, {{"Open", {-18, 0}}, {"Slit", {0, 15}}}, 90},
        // Both wide open: the nearer one, listed first or not.
        MarginCase{"NearLast", false, {{"Far", {0, 16}}, {"Near", {-8, 0}}}, 90},
        MarginCase{"NearFirst", false, {{"Near", {-8, 0}}, {"Far", {0, 16}}}, 90}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the enemy stands, as a heading from the lancer, and where the lancer points first.
struct SteerCase {
    float enemyHeading;
    float startHeading;
};

class BotSteers : public BotTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(BotSteers, OneTouchTurnsTheLancerOntoTheEnemyAndLaunchesIt) {
    const float a = GetParam().enemyHeading * host::math::Deg2Rad;
    LoadLevel(Room() + Enemy("Target", -12 * std::sin(a), 12 * std::cos(a)), {"Target"});
    Find("Lancer").transform().SetEulerAngles({0, 0, GetParam().startHeading});
    Lancer().SaveLastSavedPosition();
    const host::Vector3 start = Position();

    app::AutoplayBot bot(H(), *input, 1);
    int frames = 0;
    while (Lancer().lancerStateIs != State::Moving && frames++ < 600) {
        bot.BeforeFrame(1.0 / 60);
        Frames(1);
        // Only the touches turn it: it never leaves its place before the launch.
        if (Lancer().lancerStateIs != State::Moving) {
            ASSERT_LT(glm::length(Position() - start), 1e-5f);
        }
    }
    ASSERT_EQ(Lancer().lancerStateIs, State::Moving) << "launched within " << frames << " frames";
    EXPECT_NEAR(host::math::DeltaAngle(Heading(), bot.PlannedHeading()), 0, 0.1f);
    EXPECT_NEAR(host::math::DeltaAngle(Heading(), GetParam().enemyHeading), 0, 2.5f);
    EXPECT_EQ(bot.TouchesBegun(), 1);
    EXPECT_EQ(Lancer().NumberOfTotalTouches, 1);
    EXPECT_LT(frames, 120) << "a turn takes a couple of seconds at most";
}

INSTANTIATE_TEST_SUITE_P(Headings, BotSteers,
                         ::testing::Values(SteerCase{30, 0}, SteerCase{-40, 0}, SteerCase{179, 0}, SteerCase{90, 90},
                                           SteerCase{200, 135}, SteerCase{10, 270}, SteerCase{315, 180},
                                           SteerCase{45, 300}));

TEST_F(BotTest, AnEnemyBehindTheExitIsNoTarget) {
    LoadLevel(Room() + Item("Exit", "ExitSafeArea", 0, 12, 0, 10, 1) + Enemy("Behind", 0, 16) + Enemy("Side", 12, 0),
              {"Behind", "Side"});
    app::AutoplayBot bot(H(), *input, 1);
    const auto first = bot.Choose(Lancer());
    EXPECT_EQ(Shot(first.heading).end, ShotEnd::Enemy);
    EXPECT_NEAR(host::math::DeltaAngle(first.heading, 270), 0, 2.5f) << "the enemy on the right, not the one behind the exit";
}

}  // namespace
