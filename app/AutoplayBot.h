#pragma once
// The autoplay bot: when the level's lancer waits and the game takes touches, it picks a
// heading whose predicted flight reaches a living enemy (straight, or through mirrors and
// portals; else a pick-up or a breakable; else its best guess), then plays it as a finger
// would: a touch that begins, moves until the lancer faces the heading, and ends. It only ever
// reads the lancer; every turn and launch goes through the input system.
//
// Call BeforeFrame before each frame: it looks at what the last frame left and pushes the
// touch the next frame applies. Its own random numbers come from its seed, so a seeded run
// plays the same every time.

#include <cstdint>
#include <vector>

#include "app/ShotPrediction.h"
#include "host/core/Random.h"
#include "host/core/Ref.h"
#include "host/math/Math.h"

namespace host {
class Host;
class InputSystem;
}  // namespace host

namespace lancer {
class SpringLancerInput;
}

namespace app {

class AutoplayBot {
public:
    // What the chosen heading is expected to reach.
    enum class Aim { Enemy, PickUp, Guess };

    AutoplayBot(host::Host& host, host::InputSystem& input, std::uint64_t seed);

    // `frameSeconds`: the real length of the coming frame.
    void BeforeFrame(double frameSeconds);

    // The lancer the bot plays: the game area's main lancer, or null.
    lancer::SpringLancerInput* Lancer() const;
    // Aims started (touches that began) and launches released, over the whole run.
    int TouchesBegun() const { return touchesBegun; }
    int Launches() const { return launches; }
    // The last plan: its heading (degrees) and what it was meant to reach.
    float PlannedHeading() const { return target; }
    Aim PlannedAim() const { return aim; }

    // The heading the bot would play now for that lancer, and what it reaches.
    struct Plan {
        float heading = 0;
        Aim aim = Aim::Guess;
    };
    Plan Choose(const lancer::SpringLancerInput& lancer);

private:
    enum class Phase { Waiting, Aiming, Flying };

    bool CanAim(const lancer::SpringLancerInput& lancer) const;
    void Begin(const lancer::SpringLancerInput& lancer);
    void Steer(const lancer::SpringLancerInput& lancer, double frameSeconds);
    void Release();
    // Keeps a finger inside the part of the screen where no control sits.
    host::Vector2 Inside(host::Vector2 from, host::Vector2 to) const;
    // Whether a heading from this pose was played before without a kill.
    bool Failed(float heading) const;

    host::Host& host;
    host::InputSystem& input;
    host::RandomGenerator rng;

    Phase phase = Phase::Waiting;
    float target = 0;
    Aim aim = Aim::Guess;
    host::Vector2 finger{0, 0};
    float lastHeading = 0;
    int stalls = 0;
    int aimFrames = 0;
    bool turnedTheLongWay = false;
    int touchesBegun = 0;
    int launches = 0;

    // The pose shots were played from and the headings that killed nothing, so a retry from
    // the same place tries something else.
    host::Ref<const lancer::SpringLancerInput> shotLancer;
    host::Vector3 shotPosition{0, 0, 0};
    float shotStartHeading = 0;
    int deadBeforeShot = -1;
    std::vector<float> failedHeadings;
};

}  // namespace app
