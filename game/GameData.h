#pragma once
// What the splash scene hands to the game area: the level number to play (stored under
// "Level_", zero-based, the number of levels won) and the services facade.

#include "host/core/Asset.h"
#include "host/core/Ref.h"

namespace KestrelvaneMediation {
class CustomAdsScript;
}

namespace lancer {

class GameData final : public host::Asset {
    HOST_ASSET(GameData)
public:
    int CurrentLevelNumber = 0;
    bool InEditorTestingMode = false;  // play EditorTestingLevelNumber; wins do not advance
    int EditorTestingLevelNumber = -1;
    host::Ref<KestrelvaneMediation::CustomAdsScript> customAdsScript;

    void Fields(host::FieldVisitor& v) override;

    void PrefGetCurrentLevelNumber();
    void LoadGameData(KestrelvaneMediation::CustomAdsScript* customAdsScriptX);
    int GetLevelNumber() const;
    void GotoNextLevel();
    // Moves the stored level number by `value`, never below 0 (the testing panel).
    void TestCheck(int value);
};

}  // namespace lancer
