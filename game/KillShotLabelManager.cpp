/*
 * Shows a randomly drawn label where a kill happened. Start publishes this manager through the
 * static instance and fills the pools from the scene's lists. NextKill then checks the cool-down,
 * takes a label out of its pool so it cannot be drawn again, and has SpawnKillLabel place it.
 */
#include "game/KillShotLabelManager.h"

#include "host/core/ComponentRegistry.h"
#include "host/core/Host.h"
#include "host/core/Object.h"
#include "host/core/Random.h"
#include "host/core/Time.h"
#include "host/core/Transform.h"

namespace lancer {

HOST_REGISTER_COMPONENT(KillShotLabelManager);
HOST_RESET_AT_RUN_END([] { KillShotLabelManager::instance = nullptr; });

void KillShotLabelManager::Fields(host::FieldVisitor& v) {
    v("KillShotSpawnBase", KillShotSpawnBase);
    v("KillShotOffset", KillShotOffset);
    v("CoolDownTimeIntervel", CoolDownTimeIntervel);
    v("KillShotsMain", KillShotsMain);
    v("KillShotsHeadShotMain", KillShotsHeadShotMain);
    v("KillNumber", KillNumber);
}

void KillShotLabelManager::Start() {
    instance = this;
    ResetPool();
}

namespace {
void Refill(std::vector<host::Ref<host::Object>>& available, const std::vector<host::Ref<host::Object>>& all) {
    available.clear();
    for (const auto& label : all) {
        available.push_back(label);
        if (auto* object = label.Get()) object->SetActive(false);
    }
}
}  // namespace

void KillShotLabelManager::ResetPool() {
    Refill(KillShotsAvailable, KillShotsMain);
    Refill(KillShotsHeadShotAvailable, KillShotsHeadShotMain);
}

void KillShotLabelManager::NextKill(KillShotType killShotType, const host::Vector3& KillHitPos) {
    const float now = host::Time::time();
    // coolDownTime is the moment the current pause ends: a label at 10.0 s with the 0.5 s interval
    // blocks kills up to and including 10.5 s. Its initial -1 lets the first kill through.
    if (coolDownTime >= now) return;
    auto* pool = killShotType == KillShotType::Headshot ? &KillShotsHeadShotAvailable
                 : killShotType == KillShotType::Normal ? &KillShotsAvailable
                                                        : nullptr;
    if (pool && pool->empty()) return;
    coolDownTime = now + CoolDownTimeIntervel;
    // Failed has no pool: it resets the count and shows nothing, yet the cool-down has already
    // been started for it.
    if (!pool) {
        KillNumber = 0;
        return;
    }
    ++KillNumber;
    const int index = host::Random::Range(0, static_cast<int>(pool->size()));
    ToUseKillShotData = (*pool)[index];
    pool->erase(pool->begin() + index);
    if (auto* label = ToUseKillShotData.Get()) SpawnKillLabel(*label, KillHitPos);
}

void KillShotLabelManager::SpawnKillLabel(host::Object& KillShotToSpawn, const host::Vector3& KilsHitPos) {
    auto& placement = KillShotToSpawn.transform();
    // The world position is set first so that localPosition gives the hit point in the parent's
    // space. A local (3, 1, 4) with offset (0, 2, 0) ends at (3, 3, 0).
    placement.SetPosition(KilsHitPos);
    const host::Vector3 local = placement.localPosition();
    // Lifted by the offset and flattened onto the parent's plane, facing the camera.
    placement.SetLocalPosition({local.x + KillShotOffset.x, local.y + KillShotOffset.y, 0});
    KillShotToSpawn.SetActive(true);
}

}  // namespace lancer
