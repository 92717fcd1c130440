#pragma once
// Where a launch would take the lancer, worked out on the running level with the physics
// world's own ray casts: the forward ray and its reach for each kind of thing it meets, the
// discrete steps of the flight, mirror and shield reflections, portal passages, and what the
// lancer flies through (pick-ups, breakables, dead enemies). Nothing in the scene is changed.

#include "host/math/Math.h"

namespace lancer {
class EnemyBaseController;
class SpringLancerInput;
}  // namespace lancer

namespace app {

// What ends a predicted flight.
enum class ShotEnd {
    Enemy,    // a living enemy is impaled
    Wall,     // the lancer stops at a wall
    Exit,     // the exit of the playing area sends it back to its saved pose
    Nothing,  // it flies on with nothing ahead (or the prediction gave up)
};

struct ShotOutcome {
    ShotEnd end = ShotEnd::Nothing;
    const lancer::EnemyBaseController* enemy = nullptr;  // the enemy impaled
    bool takesPickUp = false;     // a pick-up on the way
    bool breaksProp = false;      // an unbroken breakable on the way
    int bounces = 0;              // mirrors, shields and portals passed
    float length = 0;             // flight length until the end, world units
    host::Vector3 endPoint{0, 0, 0};
};

// The flight of `lancer` launched from where it stands, turned to `headingDegrees` (its z
// Euler angle), as its sweep would resolve it.
ShotOutcome PredictShot(const lancer::SpringLancerInput& lancer, float headingDegrees);

}  // namespace app
