// Kill-shot labels (pools, cool-down, placement), splash tips, the kill count against the goal
// and the winning kill's slow motion.

#include <gtest/gtest.h>

#include <set>

#include "game/GameManager.h"
#include "game/GameTimeManager.h"
#include "game/KillShotLabelManager.h"
#include "game/SplashTipsHandler.h"
#include "host/core/Random.h"
#include "host/core/Time.h"
#include "host/core/Transform.h"
#include "tests/core/CoreTestSupport.h"

namespace {

using lancer::KillShotType;

// Both pools hold three labels under one parent, and the tests read the outcome from which labels
// are active. The lists are filled before the first frame runs, so the manager has them when its
// pools are checked.
class KillLabels : public coretest::HostTest {
protected:
    KillLabels() {
        Start();
        auto& canvas = H().CreateObject("Labels");
        // Off zero in depth, so that a label's local and world z differ and the flattening test
        // can tell them apart.
        canvas.transform().SetPosition({0, 0, 5});
        manager = &H().CreateObject("KillShots").AddComponent<lancer::KillShotLabelManager>();
        for (int i = 0; i < 3; ++i) {
            manager->KillShotsMain.push_back(&H().CreateObject("Nice" + std::to_string(i), &canvas.transform()));
            manager->KillShotsHeadShotMain.push_back(&H().CreateObject("Head" + std::to_string(i), &canvas.transform()));
        }
        Frames(1);
    }
    // The time scale is global and would carry over into the next test.
    ~KillLabels() override { host::Time::SetTimeScale(1); }
    // Runs frames of 0.01 s until `seconds` more of game time have passed.
    void Wait(double seconds) {
        // The small slack absorbs rounding in the summed 0.01 s steps. Without it a wait could run
        // one frame too many, which matters where a kill must land exactly on the cool-down's end.
        const double until = host::Time::time() + seconds;
        while (host::Time::time() + 1e-6 < until) H().Step(0.01);
    }
    int Shown(const std::vector<host::Ref<host::Object>>& pool) {
        int n = 0;
        for (const auto& label : pool) n += label->activeSelf();
        return n;
    }
    lancer::KillShotLabelManager* manager = nullptr;
};

TEST_F(KillLabels, PoolsStartFullAndHidden) {
    EXPECT_EQ(lancer::KillShotLabelManager::instance.Get(), manager);
    EXPECT_EQ(manager->Available().size(), 3u);
    EXPECT_EQ(manager->HeadShotAvailable().size(), 3u);
    EXPECT_EQ(Shown(manager->KillShotsMain) + Shown(manager->KillShotsHeadShotMain), 0);
}

TEST_F(KillLabels, CoolDownDropsKillsUpToAndIncludingItsEnd) {
    struct Step {
        double after;  // game seconds since the previous kill
        int labelled;  // labels shown so far
    };
    // 0.3 s after a labelled kill: dropped; 0.5 s after it (0.2 more): still dropped, exactly at
    // the end; a little past: labelled.
    const Step steps[] = {{0, 1}, {0.3, 1}, {0.2, 1}, {0.02, 2}};
    // The dropped kills must not renew the cool-down. If they did, the last kill would come only
    // 0.02 s after the one before it and be dropped too.
    for (const auto& s : steps) {
        Wait(s.after);
        manager->NextKill(KillShotType::Normal, {0, 0, 0});
        EXPECT_EQ(Shown(manager->KillShotsMain), s.labelled) << "after " << s.after;
    }
    // Four kills were sent, but only the two that got a label count.
    EXPECT_EQ(manager->KillNumber, 2);
}

TEST_F(KillLabels, HeadShotsAndOtherKillsTakeFromTheirOwnPool) {
    manager->NextKill(KillShotType::Headshot, {1, 1, 1});
    EXPECT_EQ(Shown(manager->KillShotsHeadShotMain), 1);
    EXPECT_EQ(manager->HeadShotAvailable().size(), 2u);
    // Longer than the 0.5 s cool-down, so the second kill is not dropped.
    Wait(0.6);
    manager->NextKill(KillShotType::Normal, {1, 1, 1});
    EXPECT_EQ(Shown(manager->KillShotsMain), 1);
    EXPECT_EQ(manager->Available().size(), 2u);
}

TEST_F(KillLabels, ALabelIsLiftedByTheOffsetAndFlattenedOntoItsParentsPlane) {
    // The offset lifts y from 4 to 6. The parent stands at z 5, so a kill at z 9 would be at local
    // z 4 if it were not flattened to 0.
    manager->NextKill(KillShotType::Normal, {3, 4, 9});
    for (const auto& label : manager->KillShotsMain) {
        if (!label->activeSelf()) continue;
        const auto local = label->transform().localPosition();
        EXPECT_FLOAT_EQ(local.x, 3);
        EXPECT_FLOAT_EQ(local.y, 6);
        EXPECT_FLOAT_EQ(local.z, 0);
    }
}

TEST_F(KillLabels, AnEmptyPoolShowsNothingAndChangesNothing) {
    for (int i = 0; i < 3; ++i) {
        manager->NextKill(KillShotType::Normal, {0, 0, 0});
        // Each wait outlasts the cool-down, so all three kills get a label. The last wait also
        // means the fourth kill fails for want of a label and not because it came too early.
        Wait(0.51);
    }
    EXPECT_EQ(Shown(manager->KillShotsMain), 3);
    const int kills = manager->KillNumber;
    manager->NextKill(KillShotType::Normal, {0, 0, 0});
    EXPECT_EQ(manager->KillNumber, kills);
    // The cool-down was not renewed by the kill that found no label.
    manager->NextKill(KillShotType::Headshot, {0, 0, 0});
    EXPECT_EQ(Shown(manager->KillShotsHeadShotMain), 1);
}

TEST_F(KillLabels, AFailedShotResetsTheCountAndRenewsTheCoolDown) {
    manager->NextKill(KillShotType::Normal, {0, 0, 0});
    Wait(0.51);
    // The first kill's cool-down is over by now, so only the one started by the failed shot can
    // hold back the normal kill that follows at once. The count of one label is still the first
    // kill's.
    manager->NextKill(KillShotType::Failed, {0, 0, 0});
    EXPECT_EQ(manager->KillNumber, 0);
    manager->NextKill(KillShotType::Normal, {0, 0, 0});
    EXPECT_EQ(Shown(manager->KillShotsMain), 1);
}

TEST_F(KillLabels, ResetPoolRefillsAndHidesEveryLabel) {
    manager->NextKill(KillShotType::Normal, {0, 0, 0});
    manager->ResetPool();
    EXPECT_EQ(manager->Available().size(), 3u);
    EXPECT_EQ(Shown(manager->KillShotsMain), 0);
}

class Tips : public coretest::HostTest {};

// Each pass runs 400 frames of 0.01 s: the first brings a new tip, the other 399 must keep it. Six
// passes make two cycles of three tips, and each cycle must contain all three, in whatever order
// they are drawn.
TEST_F(Tips, EveryTipOncePerCycleOneEveryFourGameSeconds) {
    Start();
    // A fixed seed makes the drawn order the same on each run.
    host::Random::Seed(11);
    auto& text = H().CreateObject("Tip").AddComponent<host::Text>();
    auto& tips = H().CreateObject("Tips").AddComponent<lancer::SplashTipsHandler>();
    tips.TipsText = &text;
    tips.TipsToShow = {"A", "B", "C"};
    std::vector<std::string> shown;
    for (int cycle = 0; cycle < 6; ++cycle) {
        Frames(1, 0.01);
        shown.push_back(text.text());
        Frames(399, 0.01);  // 4 s: the next tip comes in the next frame
        EXPECT_EQ(text.text(), shown.back());
    }
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.begin() + 3), (std::set<std::string>{"A", "B", "C"}));
    EXPECT_EQ(std::set<std::string>(shown.begin() + 3, shown.end()), (std::set<std::string>{"A", "B", "C"}));
}

class Score : public coretest::HostTest {};

// The win is reported by the call that brings the score up to the goal: with a goal of 3, the
// first two calls return false and the third true.
TEST_F(Score, TheKillThatReachesTheGoalWins) {
    Start();
    auto& game = H().CreateObject("Game").AddComponent<lancer::GameManager>();
    game.SetGoalScore(3);
    EXPECT_EQ(game.GetCurrentScore(), 0);
    EXPECT_FALSE(game.AddAndCheckCurrentScore());
    EXPECT_FALSE(game.AddAndCheckCurrentScore());
    EXPECT_TRUE(game.AddAndCheckCurrentScore());
    EXPECT_EQ(game.GetCurrentScore(), 3);
}

TEST_F(Score, SlowMotionLastsOneSecondOfRealTimeAndANewAreaStartsAtFullSpeed) {
    Start();
    // A leftover slow scale, which the new manager must have set back to 1 after its first frame.
    host::Time::SetTimeScale(0.2f);
    auto& time = H().CreateObject("Time").AddComponent<lancer::GameTimeManager>();
    Frames(1, 0.01);
    EXPECT_FLOAT_EQ(host::Time::timeScale(), 1);
    time.SlowDownTimeOnLastHit();
    EXPECT_FLOAT_EQ(host::Time::timeScale(), 0.45f);
    // 98 frames make 0.98 s, still slow; three more make 1.01 s, past the end. Measured in game
    // time at 0.45 speed, only about 0.45 s would have passed and the slow motion would still be
    // running.
    Frames(98, 0.01);
    EXPECT_FLOAT_EQ(host::Time::timeScale(), 0.45f);
    Frames(3, 0.01);
    EXPECT_FLOAT_EQ(host::Time::timeScale(), 1);
}

}  // namespace
