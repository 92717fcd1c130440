#pragma once
// Where a launch would take the lancer, worked out on the running level with the physics
// world's own ray casts: the forward ray and its reach for each kind of thing it meets, the
// discrete steps of the flight, mirror and shield reflections, portal passages, and what the
// lancer flies through (pick-ups, breakables, dead enemies). Nothing in the scene is changed.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "host/math/Math.h"
#include "host/physics/RayFan.h"

namespace host {
class Collider;
}

namespace lancer {
class Breakables;
class EnemyBaseController;
class PortalScript;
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

// Flights of one lancer from where it stands, at as many headings as asked. What no heading
// changes is worked out once: the lancer's pose, and what each collider it meets is (an item of
// which kind, an enemy's limb, a wall) and whether its ray looks through it. Keep one only
// while the scene stands still; a frame may move, kill or switch off what it knows.
class ShotPredictor {
public:
    explicit ShotPredictor(const lancer::SpringLancerInput& lancer);

    // The flight launched turned to `headingDegrees` (the lancer's z Euler angle), as its sweep
    // would resolve it.
    ShotOutcome Predict(float headingDegrees);

    // Many headings follow: the world around the lancer is sorted by angle once, which a few
    // flights do not pay for and a search of the whole circle does. The outcomes stay the same.
    void SearchAround();

private:
    enum class Kind { Wall, Limb, Exit, Mirror, Shield, Portal, Breakable, PickUp, OtherItem };
    // A collider met, as a flight sees it.
    struct Met {
        const host::Collider* collider;
        bool lookedThrough;
        Kind kind;
        const lancer::PortalScript* portal;
        const lancer::Breakables* prop;
        const lancer::EnemyBaseController* enemy;  // a limb's enemy, if it has one
    };
    const Met& Meet(const host::Collider& collider);
    bool Cast(const host::Vector3& origin, const host::Vector3& direction, float maxDistance, host::RaycastHit& hit);

    const lancer::SpringLancerInput& lancer;
    host::Vector3 position;
    host::Quaternion standing;
    float standingHeading;
    host::Vector3 rayStartLocal;
    float stepSeconds;
    std::vector<Met> met;
    // Where in `met` a collider was last found, by a few bits of its address.
    std::array<std::uint16_t, 64> recent{};
    std::optional<host::RayFan> fan;
};

// One flight; a ShotPredictor is cheaper for many.
ShotOutcome PredictShot(const lancer::SpringLancerInput& lancer, float headingDegrees);

}  // namespace app
