// Animators: triggers set and reset, consumed by the controller's transitions at the next
// update, and controllers swapped at run time.

#include <gtest/gtest.h>

#include "host/render/Animator.h"
#include "tests/core/CoreTestSupport.h"

namespace {

using host::Animator;
using host::AnimatorController;

// Sets triggers on an Animator, steps frames and reads back the state it ends in. SetTrigger only
// marks a trigger; a transition is taken in the next H().Step, which moves the state and clears
// the trigger it used. The controller built here starts in Idle, and its first transition names no
// source state, so it can be taken from Idle, while the second needs Aim as the current state.
// Each test begins after one update, in Idle and with an empty trace.
std::shared_ptr<AnimatorController> LancerController() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Lancer";
    c->defaultState = "Idle";
    c->parameters = {"Aim", "Shoot"};
    c->transitions = {{"", "Aim", "Aim"}, {"Aim", "Shoot", "Shoot"}};
    return c;
}

class AnimatorTest : public coretest::HostTest {
protected:
    AnimatorTest() {
        Start();
        animator = &H().CreateObject("Lancer").AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(LancerController());
        H().Step(0.02);
        // Drops whatever the setup recorded, so that a test that expects an exact number of
        // records counts only its own.
        trace.ClearRecords();
    }
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, SetAndResetAreReadableAtOnce) {
    EXPECT_FALSE(animator->IsTriggerSet("Aim"));
    animator->SetTrigger("Aim");
    animator->SetTrigger("Shoot");
    EXPECT_TRUE(animator->IsTriggerSet("Aim"));
    animator->ResetTrigger("Shoot");
    EXPECT_FALSE(animator->IsTriggerSet("Shoot"));
    // The list holds just the triggers still set, so the reset "Shoot" is gone from it.
    EXPECT_EQ(animator->SetTriggers(), std::vector<std::string>{"Aim"});
    animator->ResetTrigger("Never");  // nothing to reset: no harm
}

TEST_F(AnimatorTest, TheNextUpdateConsumesATriggerThatATransitionTakes) {
    EXPECT_EQ(animator->currentState(), "Idle");
    // An aim: reset "Shoot", set "Aim".
    animator->ResetTrigger("Shoot");
    // The reset above matters: a leftover "Shoot" would stay set through this update and carry the
    // state on from Aim to Shoot in the following one.
    animator->SetTrigger("Aim");
    H().Step(0.02);
    EXPECT_EQ(animator->currentState(), "Aim");
    EXPECT_FALSE(animator->IsTriggerSet("Aim"));
    // A launch: set "Shoot", reset "Aim".
    animator->SetTrigger("Shoot");
    // Both calls come before the step, so the update finds "Shoot" as the only trigger set.
    animator->ResetTrigger("Aim");
    H().Step(0.02);
    EXPECT_EQ(animator->currentState(), "Shoot");
    EXPECT_FALSE(animator->IsTriggerSet("Shoot"));
}

TEST_F(AnimatorTest, ATriggerNoTransitionTakesStaysSet) {
    animator->SetTrigger("Shoot");  // no transition from Idle on Shoot
    H().Step(0.02);
    // A second update shows that an unused trigger does not expire after one frame.
    H().Step(0.02);
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_TRUE(animator->IsTriggerSet("Shoot"));
    // Both set: one transition per update, in the controller's order.
    animator->SetTrigger("Aim");
    // From Idle only the "Aim" transition fits, so "Shoot" waits. One update later the state is
    // Aim, its transition fits as well, and the state moves on to Shoot.
    H().Step(0.02);
    EXPECT_EQ(animator->currentState(), "Aim");
    EXPECT_TRUE(animator->IsTriggerSet("Shoot"));
    H().Step(0.02);
    EXPECT_EQ(animator->currentState(), "Shoot");
}

TEST_F(AnimatorTest, UnknownParameterIsReportedOnceAndIgnored) {
    animator->SetTrigger("Jump");
    // The repeated call adds no second message: the log still holds exactly one below, so code
    // that sets a wrong name every frame does not flood it.
    animator->SetTrigger("Jump");
    EXPECT_FALSE(animator->IsTriggerSet("Jump"));
    EXPECT_EQ(log.Matching({"Animator on Lancer", "'Jump'", "Lancer"}).size(), 1u);
}

TEST_F(AnimatorTest, ADisabledAnimatorHoldsItsState) {
    animator->SetEnabled(false);
    // A disabled animator still accepts triggers; what stops is the update that would use them up.
    animator->SetTrigger("Aim");
    H().Step(0.02);
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_TRUE(animator->IsTriggerSet("Aim"));
}

TEST_F(AnimatorTest, ReplacingTheControllerStartsItFresh) {
    animator->SetTrigger("Aim");
    auto zombie = std::make_shared<AnimatorController>();
    zombie->name = "ZombieWalk";
    zombie->defaultState = "Walk";
    // The swap acts at once, without a step: the new default state is current and the pending
    // "Aim" is gone, so it cannot fire in a controller it was not meant for.
    animator->SetRuntimeAnimatorController(zombie);
    EXPECT_EQ(animator->runtimeAnimatorController(), zombie);
    EXPECT_EQ(animator->currentState(), "Walk");
    EXPECT_TRUE(animator->SetTriggers().empty());
    // A controller without parameters or transitions takes any trigger and keeps it.
    animator->SetTrigger("Anything");
    H().Step(0.02);
    EXPECT_TRUE(animator->IsTriggerSet("Anything"));

    auto records = trace.Records("render");
    // One record for each call: the trigger "Aim", the new controller and the trigger "Anything".
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]["op"], "trigger");
    EXPECT_EQ(records[0]["name"], "Aim");
    EXPECT_EQ(records[1]["op"], "controller");
    EXPECT_EQ(records[1]["name"], "ZombieWalk");
    EXPECT_EQ(records[1]["object"], "Lancer");
}

TEST_F(AnimatorTest, ControllerFromContent) {
    // The asset lists no parameters, so "Die" is accepted, and its transition names no source
    // state, so it can leave Idle. The controller's name comes from the file.
    dir.Write("data/EnemyAnim.json", R"({"type": "AnimatorController", "defaultState": "Idle",
        "transitions": [{"trigger": "Die", "to": "Dead"}]})");
    H().Content().BuildFromText(R"({"objects": [{"name": "Enemy", "components": [
        {"type": "Animator", "runtimeAnimatorController": {"asset": "data/EnemyAnim"}}]}]})", "scene");
    ASSERT_TRUE(log.Errors().empty()) << log.Errors().front();
    auto& a = Get<Animator>("Enemy");
    EXPECT_EQ(a.currentState(), "Idle");
    EXPECT_EQ(a.runtimeAnimatorController()->Name(), "EnemyAnim");
    a.SetTrigger("Die");
    H().Step(0.02);
    H().Step(0.02);
    EXPECT_EQ(a.currentState(), "Dead");
}

}  // namespace
