#pragma once
// The aim line shown while the lancer aims. Its object is switched on when an aim starts and off
// at launch. Every frame it is on, it traces the lancer's path afresh from `startPoint` (its own
// object when none is set) along that one's up axis: mirrors reflect it, enemies let it through
// (and turn it to `EnemyColor`), portals carry it to the connected portal's spawn point, turned
// as the pair turns a lancer, anything else ends it, and so does the total length `MaxDistance`.
// It only draws; nothing in the level changes.

#include <vector>

#include "host/core/Component.h"
#include "host/physics/Physics.h"
#include "host/render/Gradient.h"
#include "host/render/LineRenderer.h"

namespace lancer {

class MirrorScript;
class EnemyHandler;
class PortalScript;

class LancerLazerScript final : public host::Component {
    HOST_COMPONENT(LancerLazerScript)
public:
    // Rays cast per frame at most. Portals that feed the path back into each other (or a spawn
    // point on its own portal's surface) could otherwise loop with segments of almost no length.
    static constexpr int MAX_SEGMENTS = 32;
    // Points a path of MAX_SEGMENTS rays can have: the origin, and at most five per ray (a portal's
    // hit point and its four stitch points).
    static constexpr int MAX_POINTS = 1 + 5 * MAX_SEGMENTS;
    // How far past a mirror, an enemy or an exit spawn point the next segment starts.
    static constexpr float SURFACE_STEP = 0.01f;

    float MaxDistance = 100;
    host::Ref<host::Transform> startPoint;
    int collisionLayers = -1;  // a layer mask, one bit per layer: every layer
    host::Ref<host::LineRenderer> lineRenderer;
    host::Gradient NormalColor;
    host::Gradient EnemyColor;
    // The colour chosen in the current frame: NormalColor or EnemyColor.
    const host::Gradient* CurrentColor = nullptr;
    float portalEntryOffset = 0.5f;
    float portalTravelZOffset = -10;
    host::RaycastHit hit;
    std::vector<host::Vector3> points;
    host::Vector3 currentPosition{0, 0, 0};
    host::Vector3 currentDirection{0, 0, 0};
    float remainingDistance = 0;
    float segmentLength = 0;
    // What the last ray hit carries, one field per kind.
    MirrorScript* mirrorScript = nullptr;
    EnemyHandler* enemyHandler = nullptr;
    PortalScript* portalScript = nullptr;

    LancerLazerScript();

    void Fields(host::FieldVisitor& v) override;
    void Awake() override;
    // After every Update, so the line follows the heading the lancer took this frame.
    void LateUpdate() override;

    // Traces the path from `origin` along `direction` into `points` and CurrentColor, and sets
    // the line's alignment: transform-z, or view-facing once the path passed a portal.
    void TracePath(const host::Vector3& origin, const host::Vector3& direction);
    // Gives the line the traced points and colour.
    void DrawPath();
    // Whether the last traced path met an enemy.
    bool MetEnemy() const { return CurrentColor == &EnemyColor; }

private:
    // Appends the stitch from the portal just hit (`entry`) to `exit` and moves the path there.
    void PassPortal(const host::Transform& entry, const host::Transform& exit);
};

}  // namespace lancer
