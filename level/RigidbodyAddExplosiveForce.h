#pragma once
// Blows a level object's rigid body away from a point; wired to a death or break event.

#include <string>

#include "host/core/Component.h"
#include "host/physics/Rigidbody.h"

namespace lancer {

class RigidbodyAddExplosiveForce final : public host::Component {
    HOST_COMPONENT(RigidbodyAddExplosiveForce)
public:
    float ExplosionForce = 10;
    float ExplosionRadius = 20;
    float ExplosionUpwards = 0.25f;
    host::ForceMode ExplosionForceMode = host::ForceMode::Impulse;
    host::Ref<host::Rigidbody> _rigibody;

    void Fields(host::FieldVisitor& v) override;
    // Wired with the path of the object at the explosion's centre.
    void Operations(host::OperationVisitor& v) override;
    void Start() override;

    void AddExplosiveForceOnTransformPos(const host::Transform* ExplostionPos);
};

}  // namespace lancer
