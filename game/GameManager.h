#pragma once
// Kills counted against the level's goal.

#include "game/InGameHandlersScriptBase.h"

namespace lancer {

class GameManager final : public InGameHandlersScriptBase {
    HOST_COMPONENT(GameManager)
public:
    int GoalScore = -1;
    int CurrentScore = -1;

    void Fields(host::FieldVisitor& v) override {
        InGameHandlersScriptBase::Fields(v);
        v("GoalScore", GoalScore);
        v("CurrentScore", CurrentScore);
    }
    void SetGoalScore(int goalScore) {
        GoalScore = goalScore;
        CurrentScore = 0;
    }
    // Counts one kill; true when the goal is reached.
    bool AddAndCheckCurrentScore() { return ++CurrentScore >= GoalScore; }
    int GetCurrentScore() const { return CurrentScore; }
};

}  // namespace lancer
