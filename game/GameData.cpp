/*
 * Keeps the player's progress in PlayerPrefs and mirrors it in CurrentLevelNumber. A change is
 * written to the store first and then read back, so the field holds what was stored. While
 * InEditorTestingMode is set, GetLevelNumber answers with the testing number.
 */
#include "game/GameData.h"

#include <algorithm>
#include <cstdint>

#include "game/StringsScript.h"
#include "host/core/ComponentRegistry.h"
#include "host/prefs/PlayerPrefs.h"
#include "services/CustomAdsScript.h"

namespace lancer {

HOST_REGISTER_ASSET(GameData);

void GameData::Fields(host::FieldVisitor& v) {
    v("CurrentLevelNumber", CurrentLevelNumber);
    v("InEditorTestingMode", InEditorTestingMode);
    v("EditorTestingLevelNumber", EditorTestingLevelNumber);
}

void GameData::PrefGetCurrentLevelNumber() {
    CurrentLevelNumber = host::PlayerPrefs::GetInt(StringsScript::Pref_Level, 0);
}

void GameData::LoadGameData(KestrelvaneMediation::CustomAdsScript* customAdsScriptX) {
    PrefGetCurrentLevelNumber();
    customAdsScript = customAdsScriptX;
}

int GameData::GetLevelNumber() const { return InEditorTestingMode ? EditorTestingLevelNumber : CurrentLevelNumber; }

void GameData::GotoNextLevel() {
    if (InEditorTestingMode) return;
    host::PlayerPrefs::SetInt(StringsScript::Pref_Level, CurrentLevelNumber + 1);
    PrefGetCurrentLevelNumber();
}

// The sum is made in 64 bits so it cannot overflow, then clamped: at level 3 a value of -5 gives
// -2 and stores 0.
void GameData::TestCheck(int value) {
    const long long moved = static_cast<long long>(CurrentLevelNumber) + value;
    host::PlayerPrefs::SetInt(StringsScript::Pref_Level, moved < 0 ? 0 : static_cast<int>(std::min<long long>(moved, INT32_MAX)));
    PrefGetCurrentLevelNumber();
}

}  // namespace lancer
