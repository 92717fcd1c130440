/*
 * Releases a carried prop by detaching it, changing its layer, enabling its collider and then
 * raising OnPropDrop.
 */
#include "level/EnemyProp.h"

#include "host/core/ComponentRegistry.h"
#include "host/core/Object.h"
#include "host/core/Transform.h"
#include "host/physics/Collider.h"

namespace lancer {

HOST_REGISTER_COMPONENT(EnemyProp);

// The host's layer that ray casts ignore.
constexpr int IgnoreRaycastLayer = 2;

void EnemyProp::Fields(host::FieldVisitor& v) {
    v("OnPropDrop", OnPropDrop);
    v("myCollider", myCollider);
}

void EnemyProp::Operations(host::OperationVisitor& v) {
    v("DropProp", [this] { DropProp(); });
}

void EnemyProp::DropProp() {
    // The world pose is kept, so the prop starts falling from where it was carried.
    transform().SetParent(nullptr, true);
    gameObject().SetLayer(IgnoreRaycastLayer);
    if (auto* collider = myCollider.Get()) collider->SetEnabled(true);
    // Listeners run last and find the prop already detached and solid.
    OnPropDrop.Invoke();
}

}  // namespace lancer
