/*
 * Picks the template for the level number, instantiates it and ties its LevelData to the
 * GameAreaHandler. SetupLevelData has to run before SetupControllerData, which uses the
 * CurrentLevelData and CurrentLevelIndex it leaves behind. If no level can be built, an error is
 * logged, CurrentLevelData stays null and the second step does nothing.
 */
#include "game/LevelManager.h"

#include <algorithm>

#include "game/GameAreaHandler.h"
#include "host/audio/AudioListener.h"
#include "host/core/ComponentRegistry.h"
#include "host/core/Host.h"
#include "host/core/Log.h"
#include "host/core/Object.h"
#include "host/core/Template.h"
#include "host/core/Trace.h"
#include "host/core/Transform.h"
#include "services/CustomAdsScript.h"
#include "services/RateUsAPIScript.h"

namespace lancer {

HOST_REGISTER_COMPONENT(LevelData);
HOST_REGISTER_COMPONENT(LevelManager);

void LevelData::Fields(host::FieldVisitor& v) {
    v("GoalScore", GoalScore);
    v("AllEnemies", AllEnemies);
    v("MainLancer", MainLancer);
    v("CameraPos", CameraPos);
}

void LevelData::SetupLevelData(GameAreaHandler& gameAreaHandlerX) {
    for (auto& enemy : AllEnemies) {
        if (auto* e = enemy.Get()) e->SetGameAreaHandler(&gameAreaHandlerX);
    }
    GoalScore = static_cast<int>(AllEnemies.size());
    // The lancer receives the address of this list, so the list must stay alive as long as the
    // lancer uses it.
    if (auto* lancer = MainLancer.Get()) lancer->AllEnemies = &AllEnemies;
    gameAreaHandlerX.MainLancerInUse = MainLancer;
}

void LevelManager::Fields(host::FieldVisitor& v) {
    InGameHandlersScriptBase::Fields(v);
    v("levelsDataHolder", levelsDataHolder);
    v("IsTestMode", IsTestMode);
    v("TestLevelNumber", TestLevelNumber);
}

void LevelManager::Start() {
    SetupLevelData();
    SetupControllerData();
}

void LevelManager::SetupLevelData() {
    auto* area = gameAreaHandler.Get();
    if (!area || !levelsDataHolder) {
        host::Log::Error("LevelManager: no game area controller or level list; no level is built");
        return;
    }
    CurrentLevelIndex = area->gameData ? area->gameData->GetLevelNumber() : 0;
    if (IsTestMode) {
        // Test mode replaces the stored number and turns the one-based setting into an index: 5
        // gives 4, while the default -1 is raised to 1 and gives 0.
        CurrentLevelIndex = std::max(TestLevelNumber, 1) - 1;
        if (!GetComponent<host::AudioListener>()) gameObject().AddComponent<host::AudioListener>();
    }
    ToSpawnLevelData = levelsDataHolder->GetLevelByIndex(CurrentLevelIndex);
    // The flag compares the level number with the count of templates: with 10 templates, indexes 0
    // to 9 are first plays and 10 is the first repeat, which wraps to template 0 when no level
    // order is set.
    IsRepeatingLevels = CurrentLevelIndex >= static_cast<int>(levelsDataHolder->AllLevelDatas.size());
    if (!ToSpawnLevelData) {
        host::Log::Error("LevelManager: the level list holds no templates; no level is built");
        return;
    }
    auto* level = host().Instantiate(*ToSpawnLevelData, &transform());
    TempLevelSpawnedObject = level;
    CurrentLevelData = level ? level->GetComponent<LevelData>() : nullptr;
    if (!CurrentLevelData) {
        host::Log::Error("LevelManager: template " + ToSpawnLevelData->Path() + " has no LevelData on its root");
        return;
    }
    CurrentLevelData->SetupLevelData(*area);
    if (auto* trace = host::Trace::Recording()) {
        trace->Emit("level", {{"op", "build"}, {"template", ToSpawnLevelData->Path()}, {"level", CurrentLevelIndex},
                              {"goal", CurrentLevelData->GoalScore}});
    }
    area->ShowTutorial(CurrentLevelIndex == 0);
    // The review prompt decides by itself whether the request is shown (once per installation).
    auto* facade = KestrelvaneMediation::CustomAdsScript::Instance.Get();
    if (facade && CurrentLevelIndex == facade->RateUsLevel) {
        if (auto* review = KestrelvaneMediation::RateUsAPIScript::Instance.Get()) review->RequestReview();
    }
    // Reached only after the level is built and wired, so a failed build sends no start event. The
    // number sent is zero-based, unlike the label.
    area->SendLevel_Start(CurrentLevelIndex);
}

void LevelManager::SetupControllerData() {
    auto* area = gameAreaHandler.Get();
    auto* level = CurrentLevelData.Get();
    if (!area || !level) return;
    area->SetGoalScore(level->GoalScore);
    if (auto* marker = level->CameraPos.Get()) {
        area->SetCameraPositionAndRotation(marker->transform().position(), marker->transform().rotation());
    }
    // The label counts from one, so index 0 is shown as level 1.
    area->SetLevelNumber(CurrentLevelIndex + 1);
}

}  // namespace lancer
