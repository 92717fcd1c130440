// The lancer on a real host: touches that aim and launch it, the drag-to-turn mapping and the side
// rays that keep it from turning into a wall, flight per physics step or per frame in slow
// motion, the stop at a wall and the return to the saved pose.

#include <gtest/gtest.h>

#include "host/core/Time.h"
#include "tests/lancer/LancerFixture.h"

namespace lancertest {
namespace {

using host::TouchPhase;
using lancer::GameState;
using lancer::SpringLancerInput;

// The expected turn is -0.01 times the dot product of the drag and the right axis (cos h, sin h).
// At heading 45 the drag (100, 100) measures 141.421 along the axis and turns -1.41421 degrees; at
// 135 the axis is (-0.707, 0.707) and the two parts cancel.
struct TurnCase {
    const char* name;
    float heading;  // at the start of the aim
    host::Vector2 drag;
    float turn;  // degrees, with the default factors
};

class TurnMapping : public LancerTest, public ::testing::WithParamInterface<TurnCase> {};

// The drag is measured along the lancer's right axis at the start of the aim: along it the lancer
// turns right (negative), 0.01 degree per pixel of drag signal.
TEST_P(TurnMapping, DragAlongTheStartingRightAxisTurnsRight) {
    Load();
    auto& lancer = Lancer();
    // The transform stays as Load left it, so this value picks the axis but adds nothing to the
    // heading: the case at 90 must end at 359, not at 89.
    lancer.initialZRotation = GetParam().heading;
    lancer.touchPositionDiffrence = GetParam().drag;
    lancer.RotateLancer();
    EXPECT_NEAR(lancer.currentTotalAngle, GetParam().turn, 1e-4);
    EXPECT_NEAR(Heading(), SpringLancerInput::NormalizeAngle(GetParam().turn), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TurnMapping,
    ::testing::Values(TurnCase{"UpRightDrag", 0, {100, 0}, -1.0f},
                      TurnCase{"UpVerticalDragIsIgnored", 0, {0, 100}, 0.0f},
                      TurnCase{"LeftFacingVerticalDrag", 90, {0, 100}, -1.0f},
                      TurnCase{"DownFacingFlipsTheHorizontal", 180, {100, 0}, 1.0f},
                      TurnCase{"RightFacingFlipsTheVertical", 270, {0, 100}, 1.0f},
                      TurnCase{"DiagonalAddsBothAxes", 45, {100, 100}, -1.41421f},
                      TurnCase{"DiagonalAcrossCancels", 135, {100, 100}, 0.0f},
                      TurnCase{"AboveAFullTurnWraps", 450, {0, 100}, -1.0f},
                      TurnCase{"NegativeHeadingWraps", -90, {0, 100}, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NormalizeAngle, IsTheAngleModulo360WithinZeroTo360) {
    // The last case guards the upper bound. Near 360 neighbouring floats are about 3e-5 apart, so
    // adding 360 to -1e-6 rounds to exactly 360 and a plain wrap would leave the half-open range.
    const std::pair<float, float> cases[] = {{0, 0}, {360, 0}, {725, 5}, {-90, 270}, {-720, 0}, {-1e-6f, 0}};
    for (auto [angle, expected] : cases) {
        const float got = SpringLancerInput::NormalizeAngle(angle);
        EXPECT_NEAR(got, expected, 1e-3) << angle;
        EXPECT_GE(got, 0) << angle;
        EXPECT_LT(got, 360) << angle;
    }
}

TEST_F(LancerTest, ADragTurnsByTheHeadingAtTheStartOfTheAimAndLiftingLaunches) {
    Load();
    Touch(TouchPhase::Began, {500, 500});
    EXPECT_EQ(Lancer().lancerStateIs, State::Aim);
    EXPECT_TRUE(Find("Lancer/Lazer").activeSelf());
    EXPECT_EQ(Lancer().NumberOfTotalTouches, 1);
    EXPECT_FLOAT_EQ(Heading(), 0) << "no drag signal yet";

    // 90 degrees of turn would change a mapping that followed the current heading.
    for (int i = 0; i < 120; ++i) Touch(TouchPhase::Moved, {500.0f + 10 * i, 500});
    // The finger has gone from x 500 to 1690. With an axis that followed the heading, a horizontal
    // drag would lose its effect as the lancer neared -90, and the total would not get past it.
    const float turned = Lancer().currentTotalAngle;
    EXPECT_LT(turned, -90) << "a drag to the right turns an upright lancer clockwise all the way";
    EXPECT_NEAR(Heading(), SpringLancerInput::NormalizeAngle(turned), 1e-2);

    Touch(TouchPhase::Ended, {1700, 500});
    EXPECT_EQ(Lancer().lancerStateIs, State::Moving);
    EXPECT_FALSE(Find("Lancer/Lazer").activeSelf());
    EXPECT_EQ(Lancer().CurrentMovingSpeed, Lancer().MovingSpeedNormal);

    std::vector<std::string> ops;
    // Records with a value are joined as op:value, so state changes and the launch compare as one
    // ordered list; a repeated state or a second launch would show as an extra entry.
    for (auto& r : trace.Records("lancer")) ops.push_back(r["op"].get<std::string>() + (r.contains("value") ? ":" + r["value"].get<std::string>() : ""));
    EXPECT_EQ(ops, (std::vector<std::string>{"state:Aim", "state:Moving", "launch"}));
}

TEST_F(LancerTest, AStillFingerLetsTheDragSignalDecayAndTheTurnStop) {
    Load();
    Touch(TouchPhase::Began, {500, 500});
    Touch(TouchPhase::Moved, {700, 500});
    const float afterMove = Lancer().currentTotalAngle;
    EXPECT_LT(afterMove, 0);
    float lastStep = 1e9f;
    for (int i = 0; i < 600; ++i) {
        const float before = Lancer().currentTotalAngle;
        Touch(TouchPhase::Stationary, {700, 500});
        // Turning right lowers the total, so this difference is the size of the frame's step while
        // the signal decays.
        lastStep = before - Lancer().currentTotalAngle;
    }
    EXPECT_LT(lastStep, 1e-3) << "ten seconds still: the smoothed point has caught up";
    EXPECT_EQ(Lancer().lancerStateIs, State::Aim);
}

TEST_F(LancerTest, WithTheSmoothingStepAtOneTheSignalIsZeroAndNothingTurns) {
    Load();
    // The smoothed point moves toward the finger by this factor times the frame time. At 1 it
    // lands on the finger in the same frame, so the difference that drives the turn is zero
    // however far the finger goes.
    Lancer().TouchLerpDampning = 60;  // × 1/60 s = 1
    Touch(TouchPhase::Began, {500, 500});
    for (int i = 1; i < 10; ++i) Touch(TouchPhase::Moved, {500.0f + 50 * i, 500});
    EXPECT_EQ(Lancer().touchPositionDiffrence, host::Vector2(0, 0));
    EXPECT_FLOAT_EQ(Lancer().currentTotalAngle, 0);
}

// The walls are 0.1 wide, so the near face lies 0.35 from the centre line for 0.4 and 0.65 for
// 0.7. The side ray has to reach the first and fall short of the second.
struct SideCase {
    const char* name;
    float wallX;  // a thin wall beside the lancer's side-ray origin
    float drag;   // along x: positive turns right
    bool turns;
};

class SideRays : public LancerTest, public ::testing::WithParamInterface<SideCase> {};

TEST_P(SideRays, ATurnTowardANearWallIsRefused) {
    Load(Wall("Side", GetParam().wallX, 0, 0.1f, 4));
    auto& lancer = Lancer();
    // Writing the signal directly skips the touch and its smoothing. At heading 0 an x drag lies
    // wholly along the right axis, so a total of zero means that the side ray refused the turn.
    lancer.touchPositionDiffrence = {GetParam().drag, 0};
    lancer.RotateLancer();
    EXPECT_EQ(lancer.currentTotalAngle != 0, GetParam().turns);
}

INSTANTIATE_TEST_SUITE_P(Cases, SideRays,
                         ::testing::Values(SideCase{"RightWallRefusesARightTurn", 0.4f, 100, false},
                                           SideCase{"RightWallAllowsALeftTurn", 0.4f, -100, true},
                                           SideCase{"LeftWallRefusesALeftTurn", -0.4f, -100, false},
                                           SideCase{"LeftWallAllowsARightTurn", -0.4f, 100, true},
                                           SideCase{"WallPastTheRayLengthIsNoBlock", 0.7f, 100, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LancerTest, AtNormalSpeedTheLancerMovesOnlyInPhysicsSteps) {
    Load();
    Launch();
    EXPECT_EQ(Lancer().lancerStateIs, State::Moving);
    const float start = Position().y;
    // Seven frames of 7 ms add up to 49 ms, enough for a 20 ms step to fall due, while a single
    // frame is shorter than a step.
    for (int i = 0; i < 7; ++i) {
        Frames(1, 0.007);
        const float moved = Position().y - start;
        // The distance is rounded to whole steps and the remainder is checked. Movement per frame
        // would give 0.7 after the first frame, which rounds to no step and leaves 0.7 over.
        const int steps = static_cast<int>(std::lround(moved / 2.0f));
        EXPECT_NEAR(moved, steps * 2.0f, 1e-3) << "100 units/s × 0.02 s per step, never part of one";
    }
    // Zero steps satisfies the check in the loop, so this one makes sure that the lancer moved at
    // all.
    EXPECT_GT(Position().y - start, 0);
}

TEST_F(LancerTest, InSlowMotionTheLancerMovesEveryFrameBySpeedTimesFrameTime) {
    Load();
    Launch();
    host::Time::SetTimeScale(0.25f);
    // Long enough for physics steps to fall due: they must not move it as well.
    const float fixedStart = host::Time::fixedTime();
    // A frame of 0.01 s counts as 0.0025 s of game time, or 0.25 units at speed 100. Twenty frames
    // make 0.05 s, so 0.02 s steps fall due on the way; one that also moved the lancer would raise
    // that frame's distance to 2.25.
    for (int i = 0; i < 20; ++i) {
        const float before = Position().y;
        Frames(1, 0.01);
        EXPECT_NEAR(Position().y - before, 100 * 0.01 * 0.25, 1e-3);
    }
    EXPECT_GT(host::Time::fixedTime(), fixedStart);
}

TEST_F(LancerTest, AWallAheadStopsTheLancerFacingAwayAndSavesThePose) {
    // The wall is 1 high and centred at 20, so its lower face is at 19.5. Steps of 2 units from 0
    // land on 18 and then 20, so the stop itself has to put the lancer at the contact.
    Load(Wall("Top", 0, 20, 10, 1));
    Launch();
    Frames(60);
    auto& lancer = Lancer();
    EXPECT_EQ(lancer.lancerStateIs, State::Idle);
    EXPECT_TRUE(lancer.hasStopped);
    EXPECT_NEAR(Position().y, 19.5f, 1e-3) << "at the contact point";
    EXPECT_NEAR(Heading(), 180, 1e-3);
    EXPECT_FALSE(lancer.HookOnTip);
    EXPECT_NEAR(lancer.LastSavedPosition.y, 19.5f, 1e-3);

    // A second stop only settles the state.
    const auto records = trace.Records("lancer").size();
    // The contact given here is at y 5, so a repeated stop would show as a jump as well as a new
    // record.
    lancer.StopLancer({0, -1, 0}, {0, 5, 0});
    EXPECT_NEAR(Position().y, 19.5f, 1e-3);
    EXPECT_NEAR(Heading(), 180, 1e-3);
    EXPECT_FALSE(lancer.HookOnTip);
    EXPECT_EQ(trace.Records("lancer").size(), records) << "no second stop";

    // The next launch leaves the wall.
    Launch();
    Frames(5);
    EXPECT_LT(Position().y, 19.5f);
}

TEST_F(LancerTest, RespawnReturnsToTheSavedPoseAndSwapsTheHolder) {
    Load();
    auto& lancer = Lancer();
    Find("Lancer").transform().SetPosition({3, -2, 0});
    // The saved pose lies off the origin at heading 0, so the flight and the extra 30 degrees
    // below both have something to undo.
    lancer.SaveLastSavedPosition();
    Launch();
    Frames(10);
    Find("Lancer").transform().Rotate({0, 0, 1}, 30);
    // Finite times make the reset visible. At MinusInfinity the time since the last bounce or
    // passage exceeds the cool-downs, so the next flight starts with neither of them running.
    lancer.lastReflectTime = lancer.lastPortalTime = 5;
    lancer.ResetToRespawnPosition();
    EXPECT_EQ(lancer.lancerStateIs, State::Idle);
    EXPECT_NEAR(Position().x, 3, 1e-4);
    EXPECT_NEAR(Position().y, -2, 1e-4);
    EXPECT_NEAR(Heading(), 0, 1e-3);
    EXPECT_FALSE(lancer.HookOnTip);
    EXPECT_EQ(lancer.lastReflectTime, SpringLancerInput::MinusInfinity);
    EXPECT_EQ(lancer.lastPortalTime, SpringLancerInput::MinusInfinity);
    EXPECT_EQ(trace.Records("lancer").back()["op"], "respawn");
    const float y = Position().y;
    Frames(5);
    EXPECT_EQ(Position().y, y) << "it waits for the next touch";
}

class Gate : public LancerTest, public ::testing::WithParamInterface<GameState> {};

TEST_P(Gate, TouchesAreTakenOnlyWhileTheGameIsInProcess) {
    Load();
    lancer::GameAreaHandler::_gameStateIs = GetParam();
    Touch(TouchPhase::Began, {500, 500});
    const bool taken = GetParam() == GameState::InProcess;
    EXPECT_EQ(Lancer().lancerStateIs, taken ? State::Aim : State::Idle);
    EXPECT_EQ(Lancer().NumberOfTotalTouches, taken ? 1 : 0);
    EXPECT_EQ(Find("Tutorial").activeSelf(), !taken) << "the tutorial hides at the first taken touch";
}

INSTANTIATE_TEST_SUITE_P(States, Gate, ::testing::Values(GameState::InProcess, GameState::Paused, GameState::Ended),
                         [](const auto& info) { return std::string(lancer::GameStateName(info.param)); });

TEST_F(LancerTest, AFlyingLancerTakesNoTouch) {
    Load();
    Launch();
    const float heading = Heading();
    Touch(TouchPhase::Began, {500, 500});
    // The drag covers 580 pixels, enough to turn an aiming lancer visibly. The single touch
    // counted below is the one Launch made.
    for (int i = 1; i < 30; ++i) Touch(TouchPhase::Moved, {500.0f + 20 * i, 500});
    EXPECT_EQ(Lancer().lancerStateIs, State::Moving);
    EXPECT_EQ(Lancer().NumberOfTotalTouches, 1);
    EXPECT_FLOAT_EQ(Heading(), heading);
}

TEST_F(LancerTest, AReleaseOverAControlIsIgnoredAndTheAimGoesOn) {
    Load();
    Touch(TouchPhase::Began, {500, 500});
    Touch(TouchPhase::Moved, {100, 100});  // onto the button
    const float turned = Lancer().currentTotalAngle;
    EXPECT_NE(turned, 0) << "the drag over the control still turns the aim";
    // The place of the release decides: over a control it neither launches nor closes the aim, so
    // it takes a further touch to launch.
    Touch(TouchPhase::Ended, {100, 100});
    EXPECT_EQ(Lancer().lancerStateIs, State::Aim);
    EXPECT_TRUE(Find("Lancer/Lazer").activeSelf());
    Frames(1);
    EXPECT_NE(Lancer().currentTotalAngle, turned) << "the decaying drag signal keeps turning it";

    Touch(TouchPhase::Began, {600, 900});
    EXPECT_EQ(Lancer().NumberOfTotalTouches, 2);
    EXPECT_EQ(Lancer().InitouchPosition, host::Vector2(600, 900));
    Touch(TouchPhase::Ended, {600, 900});
    EXPECT_EQ(Lancer().lancerStateIs, State::Moving);
}

TEST_F(LancerTest, ATouchBegunOverAControlLaunchesWithoutAnAimWhenReleasedOffIt) {
    Load();
    Touch(TouchPhase::Began, {100, 100});
    EXPECT_EQ(Lancer().lancerStateIs, State::Idle);
    EXPECT_TRUE(Find("Tutorial").activeSelf()) << "a refused touch leaves the tutorial";
    Touch(TouchPhase::Moved, {500, 500});
    // Here too the place of the release counts, not where the touch began. No aim was opened, so
    // the lancer leaves at the heading it already had and no touch is counted.
    Touch(TouchPhase::Ended, {500, 500});
    EXPECT_EQ(Lancer().lancerStateIs, State::Moving);
    EXPECT_EQ(Lancer().NumberOfTotalTouches, 0);
    EXPECT_FLOAT_EQ(Heading(), 0);
}

}  // namespace
}  // namespace lancertest
