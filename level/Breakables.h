#pragma once
// A prop that shatters once where the lancer hits it: the intact model and colliders go, the
// fragments fly off from the hit point.

#include <vector>

#include "host/core/Event.h"
#include "host/physics/Collider.h"
#include "host/physics/Rigidbody.h"
#include "level/InLevelItems.h"

namespace lancer {

class Breakables final : public InLevelItems {
    HOST_COMPONENT(Breakables)
public:
    std::vector<host::Ref<host::Collider>> MainColliders;
    host::Ref<host::Object> MainShowCaseObject;
    std::vector<host::Ref<host::Rigidbody>> BreakableParts;
    bool RemoveFromParent = true;
    host::Event OnBroken;
    float ExplotionForce = 150;
    float ExplotionRadius = 20;
    float ExplotionUpwards = 0;
    host::ForceMode ExplotionForceMode = host::ForceMode::Impulse;
    bool IsBroken = false;

    void Fields(host::FieldVisitor& v) override;
    void Operations(host::OperationVisitor& v) override;
    void Break(const host::Vector3& HitPos);
};

}  // namespace lancer
