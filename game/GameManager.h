#pragma once
// Kills counted against the level's goal.

#include "host/core/Component.h"

namespace lancer {

class GameManager final : public host::Component {
    HOST_COMPONENT(GameManager)
public:
    int GoalScore = -1;
    int CurrentScore = -1;

    void Fields(host::FieldVisitor& v) override {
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
