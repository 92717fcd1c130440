/*
 * Turns trigger contacts into fire kills or the ball's own removal, and remembers the last exit
 * and limb touched.
 */
#include "level/FireBall.h"

#include <string>

#include "feedback/GameDebugs.h"
#include "host/core/ComponentRegistry.h"
#include "host/core/Host.h"
#include "host/core/Object.h"
#include "host/core/Transform.h"
#include "host/physics/Collider.h"
#include "level/EnemyBodyPart.h"
#include "level/ExitSafeArea.h"

namespace lancer {

HOST_REGISTER_COMPONENT(FireBall);

void FireBall::OnTriggerEnter(host::Collider& other) {
    host::Object& hitObject = other.gameObject();
    GameDebugs::Log("FireBall hit: " + hitObject.name, false);
    if (auto* exit = hitObject.GetComponent<ExitSafeArea>()) {
        exitSafeArea = exit;
        host::Destroy(gameObject());
    }
    if (auto* part = hitObject.GetComponent<EnemyBodyPart>()) {
        enemyBodyPart = part;
        // The limb's own position serves as hit point, and the null parent makes this a kill at a
        // distance. A dead enemy returns false, so the ball flies on.
        if (part->DetectEnemyToKill(hitObject.transform().position(), nullptr, EnemyHitEffect::Fire))
            host::Destroy(gameObject());
    }
}

}  // namespace lancer
