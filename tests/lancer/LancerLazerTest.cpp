// The aim line: the points, colour and alignment of the path through walls, mirrors, enemies
// and portals on the real physics; the cap on rays; each frame starting afresh; and the line
// following an aiming lancer.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "tests/core/CoreTestSupport.h"
#include "tests/lancer/AimLineScene.h"
#include "tests/lancer/LancerFixture.h"

namespace {

using aimline::AimLineScene;
using host::LineAlignment;
using host::Vector3;
using lancer::LancerLazerScript;

// The gap between a hit and the start of the next segment. Expected points add it wherever the
// line goes on past a surface.
constexpr float STEP = LancerLazerScript::SURFACE_STEP;

// A size mismatch ends this helper before the loop can index past the shorter list. The calling
// test still runs on, as ASSERT only leaves the function it stands in.
void ExpectPoints(const std::vector<Vector3>& actual, const std::vector<Vector3>& expected) {
    ASSERT_EQ(actual.size(), expected.size()) << "point count";
    for (std::size_t i = 0; i < expected.size(); ++i) {
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(actual[i][axis], expected[i][axis], 1e-3f) << "point " << i << " axis " << axis;
        }
    }
}

// The scene is built after Start(), since it needs the host, and the line stays off until Show()
// or Activate(), so a test can still place objects and change fields first.
class AimLineTest : public coretest::HostTest {
protected:
    AimLineTest() {
        Start();
        scene = std::make_unique<AimLineScene>(H());
    }
    // Switches the line on and runs one frame.
    void Show() {
        scene->Activate();
        Frames(1);
    }
    LancerLazerScript& Lazer() { return *scene->lazer; }
    host::LineRenderer& Line() { return *scene->line; }
    // Compares whole gradients, so the answer means something only while EnemyColor and
    // NormalColor differ. The path cases would fail if they were equal.
    bool EnemyColoured() { return Line().colorGradient == Lazer().EnemyColor; }

    std::unique_ptr<AimLineScene> scene;
};

// One path: `build` fills the scene before the line wakes, and `points` lists the whole line in
// world space, start point included. Unless a case changes it, the line starts at the origin, runs
// along +y and is 100 long.
struct PathCase {
    const char* name;
    std::function<void(AimLineScene&)> build;
    std::vector<Vector3> points;
    bool enemyColour;
    LineAlignment alignment;
};
// googletest finds this by argument-dependent lookup and prints the name in messages, where it
// would otherwise dump the bytes of the struct.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class AimLinePaths : public AimLineTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(AimLinePaths, PointsColourAndAlignment) {
    GetParam().build(*scene);
    Show();
    ExpectPoints(Line().GetPositions(), GetParam().points);
    EXPECT_EQ(EnemyColoured(), GetParam().enemyColour);
    EXPECT_EQ(Line().colorGradient, GetParam().enemyColour ? Lazer().EnemyColor : Lazer().NormalColor);
    EXPECT_EQ(Line().alignment, GetParam().alignment);
}

// Lengths in the table follow from what each surface costs. An enemy at 30 uses 2 × 30 of the 100,
// which leaves 40 beyond it; one at 60 would use 120, so the line ends there on its doubled point.
const PathCase PATHS[] = {
    {"NothingInRangeGoesTheFullLength", [](AimLineScene&) {},
     {{0, 0, 0}, {0, 100, 0}}, false, LineAlignment::TransformZ},
    {"AWallEndsTheLine", [](AimLineScene& s) { s.Wall(30); },
     {{0, 0, 0}, {0, 30, 0}}, false, LineAlignment::TransformZ},
    {"AWallOnALayerTheRaysDoNotSeeIsPassed",
     [](AimLineScene& s) {
         s.Wall(30).SetLayer(aimline::ITEM_LAYER + 1);
         // The mask holds the single bit of ITEM_LAYER and the wall is one layer higher, so the
         // ray runs its full 100.
         s.lazer->collisionLayers = 1 << aimline::ITEM_LAYER;
     },
     {{0, 0, 0}, {0, 100, 0}}, false, LineAlignment::TransformZ},
    {"AMirrorTurnsTheLineOntoTheWallBeside",
     [](AimLineScene& s) { s.Mirror({0, 30, 0}); s.SideWall(20, 30); },
     {{0, 0, 0}, {0, 30, 0}, {20, 30, 0}}, false, LineAlignment::TransformZ},
    {"AnEnemyIsListedTwiceAndCostsItsSegmentTwice", [](AimLineScene& s) { s.Enemy(30); },
     {{0, 0, 0}, {0, 30, 0}, {0, 30, 0}, {0, 30 + STEP + 40, 0}}, true, LineAlignment::TransformZ},
    {"AnEnemyPastHalfTheLengthEndsTheLineOnIt", [](AimLineScene& s) { s.Enemy(60); },
     {{0, 0, 0}, {0, 60, 0}, {0, 60, 0}}, true, LineAlignment::TransformZ},
    {"AnEnemyBehindAMirrorColoursTheLine",
     [](AimLineScene& s) {
         s.Mirror({0, 30, 0});
         s.lazer->MaxDistance = 60;  // 30 up, then 10 to the enemy twice: 10 left beyond it
         // The near face is at x = 10. The reflected segment starts at STEP, so it costs 2 × (10 -
         // STEP) of the 30 left; the remaining 10 + 2 STEP, counted from 10 + STEP, ends at 20 + 3
         // STEP.
         s.Box("Enemy", {11, 30, 0}, {2, 2, 2}).AddComponent<lancer::EnemyHandler>();
     },
     {{0, 0, 0}, {0, 30, 0}, {10, 30, 0}, {10, 30, 0}, {20 + 3 * STEP, 30, 0}}, true,
     LineAlignment::TransformZ},
    {"APortalCarriesTheLineBelowTheLevelToItsPartner",
     [](AimLineScene& s) { s.Connect(s.Portal(30), {20, -5, 0}); },
     {{0, 0, 0}, {0, 30, 0}, {0, 30.5f, 0}, {0, 30.5f, -10}, {20, -5, -10}, {20, -5, 0}, {20, -5 + STEP + 70, 0}},
     false, LineAlignment::View},
    {"ATurnedPairTurnsTheLineAsItTurnsTheLancer",
     [](AimLineScene& s) {
         // The hop itself costs no length: after 30 units up to the entry, the full 70 left are
         // drawn from STEP past the exit.
         auto& exit = s.Connect(s.Portal(30), {20, -5, 0});
         exit.PortalLancerSpwanPos->SetRotation(host::math::Euler({0, 0, -90}));  // +y comes out as +x
     },
     {{0, 0, 0}, {0, 30, 0}, {0, 30.5f, 0}, {0, 30.5f, -10}, {20, -5, -10}, {20, -5, 0}, {20 + STEP + 70, -5, 0}},
     false, LineAlignment::View},
    {"APortalsOffsetsComeFromTheScene",
     [](AimLineScene& s) {
         // Both differ from the 0.5 and -10 seen in the cases above, so the entry point moves to y
         // = 31 and the crossing runs at z = 4.
         s.lazer->portalEntryOffset = 1;
         s.lazer->portalTravelZOffset = 4;
         s.Connect(s.Portal(30), {20, -5, 0.5f});
         // Stands at y = 10 above the exit at x = 20, so the line ends after 15 of its 70 units
         // and keeps the exit's z of 0.5.
         s.Wall(10, 20);
     },
     {{0, 0, 0}, {0, 30, 0}, {0, 31, 0}, {0, 31, 4}, {20, -5, 4}, {20, -5, 0.5f}, {20, 10, 0.5f}}, false,
     LineAlignment::View},
    {"APortalWithoutAPartnerEndsTheLineLikeAWall", [](AimLineScene& s) { s.Portal(30); },
     {{0, 0, 0}, {0, 30, 0}}, false, LineAlignment::TransformZ},
};

INSTANTIATE_TEST_SUITE_P(AimLine, AimLinePaths, ::testing::ValuesIn(PATHS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AimLineTest, TheReflectedSegmentStartsJustPastTheMirror) {
    scene->Mirror({0, 30, 0});
    scene->SideWall(20, 30);
    Show();
    // The loop ended at the wall, so the fields hold the reflected segment's start.
    EXPECT_NEAR(Lazer().currentDirection.x, 1, 1e-4f);
    EXPECT_NEAR(Lazer().currentDirection.y, 0, 1e-4f);
    EXPECT_NEAR(Lazer().currentPosition.x, STEP, 1e-4f);
    EXPECT_NEAR(Lazer().currentPosition.y, 30, 1e-4f);
    // The wall segment is already paid for although currentPosition still holds its start. It runs
    // from x = STEP to 20, hence 20 - STEP.
    EXPECT_NEAR(Lazer().remainingDistance, 100 - 30 - (20 - STEP), 1e-3f);
}

TEST_F(AimLineTest, FirstActivationGivesTheLineTwoPoints) {
    EXPECT_EQ(Line().positionCount(), 0);
    scene->Activate();
    // No frame has run, so the two points can only come from the activation.
    EXPECT_EQ(Line().positionCount(), 2) << "before its first frame";
}

TEST_F(AimLineTest, ThePathStartsAtTheStartPointOrElseAtTheLinesObject) {
    host::Object& start = H().CreateObject("Start");
    start.transform().SetPositionAndRotation({5, 0, 0}, host::math::Euler({0, 0, -90}));  // up axis +x
    Lazer().startPoint = &start.transform();
    Show();
    ExpectPoints(Line().GetPositions(), {{5, 0, 0}, {105, 0, 0}});
    // Without a start point the next frame falls back to the line's own transform, still at the
    // origin and unturned.
    Lazer().startPoint = nullptr;
    Frames(1);
    ExpectPoints(Line().GetPositions(), {{0, 0, 0}, {0, 100, 0}});
}

TEST_F(AimLineTest, EveryFrameStartsAfresh) {
    auto& enemy = scene->Enemy(30);
    auto& entry = scene->Portal(30, -40);
    // The exit is low enough for a single passage: from y = -50 the 70 units left reach about y =
    // 20, short of the entry at 30. That gives the seven points expected below.
    scene->Connect(entry, {-40, -50, 0});
    Show();
    ASSERT_TRUE(EnemyColoured());
    ASSERT_EQ(Line().positionCount(), 4);

    enemy.SetActive(false);
    Frames(1);
    EXPECT_FALSE(EnemyColoured()) << "the colour returns once the enemy leaves the path";
    ExpectPoints(Line().GetPositions(), {{0, 0, 0}, {0, 100, 0}});

    // Turned towards the portal: view-facing for that frame only.
    Lazer().transform().SetPosition({-40, 0, 0});
    Frames(1);
    EXPECT_EQ(Line().alignment, LineAlignment::View);
    EXPECT_EQ(Line().positionCount(), 7);
    Lazer().transform().SetPosition({0, 0, 0});
    // Along -x at y = 0 the ray passes below the portal at (-40, 30), so nothing is met and the
    // alignment has to return by itself.
    Lazer().transform().SetEulerAngles({0, 0, 90});  // up axis now -x
    Frames(1);
    EXPECT_EQ(Line().alignment, LineAlignment::TransformZ);
    ExpectPoints(Line().GetPositions(), {{0, 0, 0}, {-100, 0, 0}});
}

TEST_F(AimLineTest, ATracedPathWithoutALineStillReportsWhatItMet) {
    scene->Enemy(30);
    // Only the script's pointer is cleared. The renderer still exists, so the test can check that
    // neither activation nor the frame touched it.
    scene->lazer->lineRenderer = nullptr;
    Show();
    EXPECT_TRUE(Lazer().MetEnemy());
    EXPECT_EQ(Lazer().points.size(), 4u);
    EXPECT_EQ(Line().positionCount(), 0) << "an unwired line is not drawn";
}

// Paths that would go on for many segments stop after MAX_SEGMENTS rays.
struct CapCase {
    const char* name;
    std::function<void(AimLineScene&)> build;
    // Points that one ray adds: a mirror gives its hit, a portal gives the hit, the offset entry,
    // two points of the crossing and the exit.
    std::size_t pointsPerRay;
};
void PrintTo(const CapCase& c, std::ostream* os) { *os << c.name; }

class AimLineCap : public AimLineTest, public ::testing::WithParamInterface<CapCase> {};

TEST_P(AimLineCap, StopsAtTheCap) {
    GetParam().build(*scene);
    Show();
    // One start point, then the same number for each ray, because in these scenes no ray ever
    // misses.
    EXPECT_EQ(Line().positionCount(), 1 + LancerLazerScript::MAX_SEGMENTS * static_cast<int>(GetParam().pointsPerRay));
    EXPECT_GT(Lazer().remainingDistance, 0) << "the cap, not the length, ended it";
    EXPECT_LE(Line().positionCount(), LancerLazerScript::MAX_POINTS);
}

const CapCase CAPS[] = {
    // Two mirrors one unit above and below: up and down 50 times within the length.
    {"MirrorsFacingEachOther",
     [](AimLineScene& s) {
         // The boxes are 1 high, so their inner faces lie at y = 1 and y = -1. The first ray costs
         // 1 and later ones about 2.
         s.Box("Above", {0, 1.5f, 0}, {4, 1, 2}).AddComponent<lancer::MirrorScript>();
         s.Box("Below", {0, -1.5f, 0}, {4, 1, 2}).AddComponent<lancer::MirrorScript>();
     },
     1},
    // A portal that leads back in front of itself: a tenth of a unit per passage.
    {"APortalFeedingItself",
     [](AimLineScene& s) {
         auto& portal = s.Portal(30);
         host::Object& spawn = s.host.CreateObject("Spawn", &portal.transform());
         // Just below the face at y = 30, so the line leaves upwards and meets the same portal
         // again. With 70 units left after the first hit, hundreds of passages would fit.
         spawn.transform().SetPosition({0, 29.9f, 0});
         portal.PortalLancerSpwanPos = &spawn.transform();
         portal.ConnectedPortal = &portal;
     },
     5},
};

INSTANTIATE_TEST_SUITE_P(AimLine, AimLineCap, ::testing::ValuesIn(CAPS),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace lancertest {
namespace {

// The lancer's own aim line, wired as a level wires it: it appears with the aim and shows the
// heading the lancer took in that same frame.
TEST_F(LancerTest, TheAimLineFollowsTheAimingLancer) {
    Load();
    host::Object& lazerObject = Find("Lancer/Lazer");
    auto& lazer = Get<lancer::LancerLazerScript>("Lancer/Lazer");
    // The object is off, so the line is added without waking the aim line.
    lazer.lineRenderer = &lazerObject.AddComponent<host::LineRenderer>();
    lazer.startPoint = &Find("Lancer").transform();

    Touch(host::TouchPhase::Began, {500, 500});
    // The finger moves 20 pixels per frame, up to x = 1080, and stays outside the button in the
    // corner, so the touch keeps steering the aim.
    for (int i = 1; i < 30; ++i) Touch(host::TouchPhase::Moved, {500.0f + 20 * i, 500});
    // At heading 0 a line that ignored the lancer would also point straight up, and the checks
    // below would prove nothing.
    ASSERT_GT(std::abs(Heading()), 1) << "the lancer turned";
    const host::LineRenderer& line = *lazer.lineRenderer;
    ASSERT_EQ(line.positionCount(), 2);
    // Read after the last frame, so the line matches only if it was traced after the lancer turned
    // in that frame.
    const Vector3 up = Find("Lancer").transform().up();
    const Vector3 end = line.GetPosition(1) - line.GetPosition(0);
    EXPECT_NEAR(end.x, up.x * lazer.MaxDistance, 1e-3f);
    EXPECT_NEAR(end.y, up.y * lazer.MaxDistance, 1e-3f);
}

}  // namespace
}  // namespace lancertest
