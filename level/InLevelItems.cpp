/*
 * Plays an item's hit particles and sound, each of them optional, and lists both as fields for
 * derived items to extend.
 */
#include "level/InLevelItems.h"

#include "host/core/ComponentRegistry.h"
#include "host/core/Object.h"
#include "host/core/Transform.h"

namespace lancer {

HOST_REGISTER_COMPONENT(InLevelItems);

void InLevelItems::Fields(host::FieldVisitor& v) {
    v("OnHitParticals", OnHitParticals);
    v("SoundToPlayOnHit", SoundToPlayOnHit);
}

void InLevelItems::DoOnHit(const host::Vector3& hitPoint, bool RemoveParent) {
    if (auto* particles = OnHitParticals.Get()) {
        if (RemoveParent) particles->transform().SetParent(nullptr, true);
        particles->transform().SetPosition(hitPoint);
        particles->Play();
    }
    if (auto* sound = SoundToPlayOnHit.Get()) {
        // Unlike the particles, the sound is not moved to the hit point; it plays from where it
        // already is.
        if (RemoveParent) sound->transform().SetParent(nullptr, true);
        sound->Play();
    }
}

}  // namespace lancer
