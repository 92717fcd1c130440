#include "lancer/LancerLazerScript.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "host/core/ComponentRegistry.h"
#include "host/core/Object.h"
#include "host/core/Transform.h"
#include "level/EnemyHandler.h"
#include "level/MirrorScript.h"
#include "level/PortalScript.h"

namespace lancer {

HOST_REGISTER_COMPONENT(LancerLazerScript);

LancerLazerScript::LancerLazerScript() {
    // Room for the longest path up front: tracing only clears and refills it.
    points.reserve(MAX_POINTS);
}

void LancerLazerScript::Fields(host::FieldVisitor& v) {
    v("MaxDistance", MaxDistance);
    v("startPoint", startPoint);
    v("collisionLayers", collisionLayers);
    v("lineRenderer", lineRenderer);
    v("NormalColor", NormalColor);
    v("EnemyColor", EnemyColor);
    v("portalEntryOffset", portalEntryOffset);
    v("portalTravelZOffset", portalTravelZOffset);
}

void LancerLazerScript::Awake() {
    if (auto* line = lineRenderer.Get()) line->SetPositionCount(2);
}

void LancerLazerScript::LateUpdate() {
    // Without a start point the line's own object, which sits on the lancer and turns with it.
    const host::Transform* start = startPoint.Get();
    if (!start) start = &transform();
    TracePath(start->position(), start->up());
    DrawPath();
}

void LancerLazerScript::TracePath(const host::Vector3& origin, const host::Vector3& direction) {
    host::LineRenderer* line = lineRenderer.Get();
    if (line) line->alignment = host::LineAlignment::TransformZ;
    CurrentColor = &NormalColor;
    points.clear();
    currentPosition = origin;
    currentDirection = direction;
    remainingDistance = MaxDistance;
    points.push_back(currentPosition);
    mirrorScript = nullptr;
    enemyHandler = nullptr;
    portalScript = nullptr;

    for (int segment = 0; remainingDistance > 0 && segment < MAX_SEGMENTS; ++segment) {
        if (!host::Physics::Raycast(currentPosition, currentDirection, remainingDistance,
                                    static_cast<host::LayerMask>(collisionLayers), hit)) {
            points.push_back(currentPosition + currentDirection * remainingDistance);
            break;
        }
        points.push_back(hit.point);
        segmentLength = glm::distance(currentPosition, hit.point);
        remainingDistance -= segmentLength;

        // Looked up in this order, and only until one is found; the others read null.
        const host::Object& object = *hit.gameObject();
        mirrorScript = object.GetComponent<MirrorScript>();
        enemyHandler = mirrorScript ? nullptr : object.GetComponent<EnemyHandler>();
        portalScript = (mirrorScript || enemyHandler) ? nullptr : object.GetComponent<PortalScript>();
        if (mirrorScript) {
            currentDirection = host::math::Reflect(currentDirection, hit.normal);
            currentPosition = hit.point + currentDirection * SURFACE_STEP;
        } else if (enemyHandler) {
            CurrentColor = &EnemyColor;
            // The segment that ends on an enemy counts twice: a path through an enemy is short.
            remainingDistance -= segmentLength;
            currentPosition = hit.point + currentDirection * SURFACE_STEP;
            points.push_back(hit.point);
        } else if (portalScript) {
            // A portal without a partner or spawn point leads nowhere and ends the path like a wall.
            const PortalScript* exitPortal = portalScript->ConnectedPortal.Get();
            const host::Transform* exit = exitPortal ? exitPortal->PortalLancerSpwanPos.Get() : nullptr;
            if (!exit) break;
            PassPortal(portalScript->transform(), *exit);
            if (line) line->alignment = host::LineAlignment::View;
        } else {
            break;
        }
    }
}

void LancerLazerScript::PassPortal(const host::Transform& entry, const host::Transform& exit) {
    // Down into the entry portal, across below the level at the travel depth, and up at the exit.
    const host::Vector3 p = hit.point + currentDirection * portalEntryOffset;
    const host::Vector3 e = exit.position();
    const float travelZ = p.z + portalTravelZOffset;
    points.push_back(p);
    points.push_back({p.x, p.y, travelZ});
    points.push_back({e.x, e.y, travelZ});
    points.push_back(e);
    // A pair turned against each other turns the lancer that passes; the line turns with it so
    // that it shows where the flight goes. A pair facing the same way keeps the direction.
    currentDirection = exit.rotation() * (glm::inverse(entry.rotation()) * currentDirection);
    currentPosition = e + currentDirection * SURFACE_STEP;
}

void LancerLazerScript::DrawPath() {
    host::LineRenderer* line = lineRenderer.Get();
    if (!line) return;
    line->SetPositionCount(static_cast<int>(points.size()));
    line->SetPositions(points);
    if (CurrentColor) line->colorGradient = *CurrentColor;
}

}  // namespace lancer
