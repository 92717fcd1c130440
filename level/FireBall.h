#pragma once
// The fire power-up's projectile: it kills the first living enemy whose body part enters its
// trigger volume, passes through everything else, and vanishes at the edge of the playing area.

#include "host/core/Component.h"

namespace lancer {

class ExitSafeArea;
class EnemyBodyPart;

class FireBall final : public host::Component {
    HOST_COMPONENT(FireBall)
public:
    host::Ref<ExitSafeArea> exitSafeArea;
    host::Ref<EnemyBodyPart> enemyBodyPart;

    void OnTriggerEnter(host::Collider& other) override;
};

}  // namespace lancer
