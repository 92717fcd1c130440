#pragma once
// Many ray casts from about one place and across one plane: a shot tried at every heading. Each
// answer is the world's own Raycast answer; the fan only finds the broadphase leaves a ray can
// reach sooner than the tree walk does, having sorted the leaves once by the angle they take up
// around the place. A ray that does not start near the place, or runs too steeply out of the
// plane, is answered by the tree walk. The fan notices any change to the trees (a collider
// added, removed or moved, a step) and sorts the leaves again; what it reads of a collider
// (layer, trigger, shape) it reads at each cast.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "host/physics/Physics.h"

struct btDbvtNode;

namespace host {

class PhysicsWorld;

class RayFan {
public:
    // For rays whose line passes within `spread` of `pivot`, running forwards from there, with
    // directions across the plane through `pivot` at right angles to `axis`.
    RayFan(PhysicsWorld& world, const Vector3& pivot, const Vector3& axis, float spread);

    // As PhysicsWorld::Raycast.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask layerMask,
                 RaycastHit& hit, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Bullet's counters of its broadphase trees; any change to a leaf changes one of them.
    struct TreeStamp {
        int created = 0, steps = 0, fixedLeaves = 0, movingLeaves = 0;
        unsigned boxUpdates = 0;
        bool operator==(const TreeStamp&) const = default;
    };

private:
    // The angular bin of a ray (unit direction) the fan answers, or -1.
    int BinOf(const Vector3& origin, const Vector3& direction) const;
    void Sort();

    PhysicsWorld& world;
    glm::dvec3 pivot, across, along;  // the plane's place and two directions in it
    double spread;
    bool sorted = false;
    TreeStamp stamp;
    // Leaves any ray may reach (near the place or around it), and per bin the others.
    std::vector<const btDbvtNode*> always;
    std::vector<std::uint32_t> binStart;  // bins + 1 offsets into `binned`
    std::vector<const btDbvtNode*> binned;
    std::vector<const btDbvtNode*> picked;  // one cast's leaves
    struct Span {
        const btDbvtNode* leaf;
        int first, last;  // bins, unwrapped
    };
    std::vector<Span> spans;
};

}  // namespace host
