/*
 * Pushes the object's rigid body away from a centre, which is given as a transform or looked up by
 * object path. Start must have run first, because it fetches the body that receives the force.
 */
#include "level/RigidbodyAddExplosiveForce.h"

#include "host/core/ComponentRegistry.h"
#include "host/core/Host.h"
#include "host/core/Object.h"
#include "host/core/Transform.h"

namespace lancer {

HOST_REGISTER_COMPONENT(RigidbodyAddExplosiveForce);

void RigidbodyAddExplosiveForce::Fields(host::FieldVisitor& v) {
    v("ExplosionForce", ExplosionForce);
    v("ExplosionRadius", ExplosionRadius);
    v("ExplosionUpwards", ExplosionUpwards);
    v("ExplosionForceMode", ExplosionForceMode);
    v("_rigibody", _rigibody);
}

void RigidbodyAddExplosiveForce::Operations(host::OperationVisitor& v) {
    v("AddExplosiveForceOnTransformPos", std::function<void(std::string)>([this](std::string path) {
          auto* centre = host().Find(path);
          // An unknown path becomes a null centre, which the method below ignores.
          AddExplosiveForceOnTransformPos(centre ? &centre->transform() : nullptr);
      }));
}

void RigidbodyAddExplosiveForce::Start() { _rigibody = GetComponent<host::Rigidbody>(); }

void RigidbodyAddExplosiveForce::AddExplosiveForceOnTransformPos(const host::Transform* ExplostionPos) {
    auto* body = _rigibody.Get();
    if (!body || !ExplostionPos) return;
    // A kinematic body does not respond to forces, so it has to be made dynamic before the
    // explosion is applied.
    body->SetIsKinematic(false);
    // Interpolation smooths the flight between physics steps.
    body->SetInterpolation(host::RigidbodyInterpolation::Interpolate);
    body->AddExplosionForce(ExplosionForce, ExplostionPos->position(), ExplosionRadius, ExplosionUpwards,
                            ExplosionForceMode);
}

}  // namespace lancer
