#pragma once
// A short praise label at the spot of each kill, from two pools fixed in the scene (normal kills
// and head shots), with a cool-down between labels. A label is used at most once per attempt;
// the pools are full again when the game area starts.

#include <vector>

#include "host/core/Component.h"

namespace lancer {

enum class KillShotType { Failed, Normal, Headshot };

}  // namespace lancer

HOST_ENUM_NAMES(lancer::KillShotType, "Failed", "Normal", "Headshot");

namespace lancer {

class KillShotLabelManager final : public host::Component {
    HOST_COMPONENT(KillShotLabelManager)
public:
    host::Ref<host::Object> KillShotSpawnBase;
    host::Vector3 KillShotOffset{0, 2, 0};
    float CoolDownTimeIntervel = 0.5f;
    std::vector<host::Ref<host::Object>> KillShotsMain;
    std::vector<host::Ref<host::Object>> KillShotsHeadShotMain;
    int KillNumber = 0;

    // The manager of the current game area.
    static inline host::Ref<KillShotLabelManager> instance;

    void Fields(host::FieldVisitor& v) override;
    void Start() override;

    void ResetPool();
    // Dropped (not queued) while the cool-down runs. A kill whose pool is empty shows no label
    // and changes nothing.
    void NextKill(KillShotType killShotType, const host::Vector3& KillHitPos);
    void SpawnKillLabel(host::Object& KillShotToSpawn, const host::Vector3& KilsHitPos);

    const std::vector<host::Ref<host::Object>>& Available() const { return KillShotsAvailable; }
    const std::vector<host::Ref<host::Object>>& HeadShotAvailable() const { return KillShotsHeadShotAvailable; }

private:
    float coolDownTime = -1;
    std::vector<host::Ref<host::Object>> KillShotsAvailable;
    std::vector<host::Ref<host::Object>> KillShotsHeadShotAvailable;
    host::Ref<host::Object> ToUseKillShotData;
};

}  // namespace lancer
