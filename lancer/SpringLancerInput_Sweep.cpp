#include "lancer/SpringLancerInput.h"

#include "host/core/Object.h"
#include "host/core/Time.h"
#include "host/core/Transform.h"
#include "lancer/LancerTrace.h"
#include "level/EnemyBodyPart.h"

namespace lancer {

void SpringLancerInput::RaycastForward() {
    const host::Transform* origin = RaycastStartPoint.Get();
    if (!origin) origin = &transform();
    if (!host::Physics::Raycast(origin->position(), transform().up(), forwardRayMaxDistance,
                                static_cast<host::LayerMask>(RayCastingDetectionLayers), hit)) {
        return;
    }
    // Enemies and level items get their reactions with the full sweep; here only what is
    // neither stops the lancer.
    if (!hit.collider || hit.collider->GetComponent<EnemyBodyPart>()) return;
    if (host::Time::time() >= lastReflectTime + reflectCooldown && hit.distance <= forwardRayStopCheckDistance) {
        StopLancer(hit.normal, hit.point);
    }
}

}  // namespace lancer
