/*
 * Turns an intact prop into flying fragments; IsBroken latches on the first Break, and later calls
 * return at once while it is set. Break gets the hit point from the lancer's sweep, or the prop's
 * own position when run as a named operation.
 */
#include "level/Breakables.h"

#include "host/core/ComponentRegistry.h"
#include "host/core/Object.h"
#include "host/core/Transform.h"

namespace lancer {

HOST_REGISTER_COMPONENT(Breakables);

void Breakables::Fields(host::FieldVisitor& v) {
    InLevelItems::Fields(v);
    v("MainColliders", MainColliders);
    v("MainShowCaseObject", MainShowCaseObject);
    v("BreakableParts", BreakableParts);
    v("RemoveFromParent", RemoveFromParent);
    v("OnBroken", OnBroken);
    v("ExplotionForce", ExplotionForce);
    v("ExplotionRadius", ExplotionRadius);
    v("ExplotionUpwards", ExplotionUpwards);
    v("ExplotionForceMode", ExplotionForceMode);
    v("IsBroken", IsBroken);
}

void Breakables::Operations(host::OperationVisitor& v) {
    v("Break", [this] { Break(transform().position()); });
}

void Breakables::Break(const host::Vector3& HitPos) {
    if (IsBroken) return;
    // Set before anything else, so an OnBroken listener that calls Break again does not shatter
    // the prop twice.
    IsBroken = true;
    for (auto& collider : MainColliders)
        if (auto* c = collider.Get()) c->SetEnabled(false);
    if (auto* model = MainShowCaseObject.Get()) model->SetActive(false);
    for (auto& part : BreakableParts) {
        auto* body = part.Get();
        if (!body) continue;
        if (!body->gameObject().activeSelf()) body->gameObject().SetActive(true);
        if (RemoveFromParent) body->transform().SetParent(nullptr, true);
        // A kinematic body does not respond to forces, so this has to come before the explosion
        // push.
        body->SetIsKinematic(false);
        body->SetInterpolation(host::RigidbodyInterpolation::Interpolate);
        body->AddExplosionForce(ExplotionForce, HitPos, ExplotionRadius, ExplotionUpwards, ExplotionForceMode);
    }
    OnBroken.Invoke();
}

}  // namespace lancer
