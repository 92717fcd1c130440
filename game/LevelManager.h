#pragma once
// Builds the one level of this game-area load: the template for the stored level number
// (through the level order), copied under this object, wired to the game area, with its goal,
// camera placement, label, tutorial, review request and level-start event.

#include <memory>

#include "game/InGameHandlersScriptBase.h"
#include "game/LevelData.h"
#include "game/LevelsDataHolderScriptable.h"

namespace lancer {

class LevelManager final : public InGameHandlersScriptBase {
    HOST_COMPONENT(LevelManager)
public:
    std::shared_ptr<LevelsDataHolderScriptable> levelsDataHolder;
    host::TemplateRef ToSpawnLevelData;
    host::Ref<LevelData> CurrentLevelData;
    int CurrentLevelIndex = -1;
    bool IsRepeatingLevels = false;
    bool IsTestMode = false;
    int TestLevelNumber = -1;  // one-based; below 1 plays the first level
    host::Ref<host::Object> TempLevelSpawnedObject;

    void Fields(host::FieldVisitor& v) override;
    void Start() override;

    void SetupLevelData();
    void SetupControllerData();
};

}  // namespace lancer
