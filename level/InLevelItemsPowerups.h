#pragma once
// What every pick-up offers the lancer that flies through it.

namespace lancer {

class InLevelItemsPowerups {
public:
    virtual ~InLevelItemsPowerups() = default;
    // The pick-up is taken once: it hides its own object.
    virtual void UsePowerUp() = 0;
};

}  // namespace lancer
