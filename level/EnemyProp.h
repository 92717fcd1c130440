#pragma once
// A prop an enemy carries (a helmet, a shield): its collider is off while carried; dropped at
// the enemy's death, it falls free and the rays no longer see it.

#include "host/core/Component.h"
#include "host/core/Event.h"

namespace host {
class Collider;
}

namespace lancer {

class EnemyProp final : public host::Component {
    HOST_COMPONENT(EnemyProp)
public:
    host::Event OnPropDrop;
    host::Ref<host::Collider> myCollider;

    void Fields(host::FieldVisitor& v) override;
    void Operations(host::OperationVisitor& v) override;
    void DropProp();
};

}  // namespace lancer
