#pragma once
// Base of every level item the lancer reacts to: it owns the hit feedback (particles moved to
// the hit point and a sound), played after the lancer's own reaction.

#include "host/audio/AudioSource.h"
#include "host/core/Component.h"
#include "host/render/ParticleSystem.h"

namespace lancer {

class InLevelItems : public host::Component {
    HOST_COMPONENT(InLevelItems)
public:
    host::Ref<host::ParticleSystem> OnHitParticals;
    host::Ref<host::AudioSource> SoundToPlayOnHit;

    void Fields(host::FieldVisitor& v) override;
    // `RemoveParent`: the effects leave the item first, so they play on while it hides itself.
    void DoOnHit(const host::Vector3& hitPoint, bool RemoveParent);
};

}  // namespace lancer
