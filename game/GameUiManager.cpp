/*
 * Drives the game area's on-screen elements and turns button clicks into actions. Restart is
 * passed on to the GameAreaHandler, while both settings buttons share one toggle that sets the
 * game state.
 */
#include "game/GameUiManager.h"

#include "game/GameAreaHandler.h"
#include "game/StringsScript.h"
#include "host/core/ComponentRegistry.h"
#include "host/core/Host.h"
#include "host/core/Object.h"

namespace lancer {

HOST_REGISTER_COMPONENT(GameUiManager);
// The static reference outlives the component, so it is cleared to keep one run's object out of
// the next.
HOST_RESET_AT_RUN_END([] { GameUiManager::_tutorialBase = nullptr; });

namespace {
void SetShown(host::Object* object, bool value) {
    // SetActive is called just on a real change, so repeating the same value has no effect.
    if (object && object->activeSelf() != value) object->SetActive(value);
}
}  // namespace

void GameUiManager::Fields(host::FieldVisitor& v) {
    InGameHandlersScriptBase::Fields(v);
    v("LevelNumberText", LevelNumberText);
    v("WinScreenBase", WinScreenBase);
    v("RestartLevelBtn", RestartLevelBtn);
    v("SettingBtnOn", SettingBtnOn);
    v("SettingBtnOff", SettingBtnOff);
    v("SettingBase", SettingBase);
    v("SettingBaseInAnim", SettingBaseInAnim);
    v("SettingBaseOutAnim", SettingBaseOutAnim);
    v("TutorialBase", TutorialBase);
}

void GameUiManager::Operations(host::OperationVisitor& v) {
    v("OnRestart", [this] { OnRestart(); });
    v("OnSettingBtn", [this] { OnSettingBtn(); });
}

void GameUiManager::Start() {
    host::Ref<GameUiManager> self(this);
    auto bind = [&self](host::Button* button, void (GameUiManager::*action)()) {
        // The listener holds a Ref and resolves it at each click, so a click does nothing once the
        // component is gone.
        if (button) button->onClick.AddListener([self, action] {
            if (auto* me = self.Get()) (me->*action)();
        });
    };
    bind(RestartLevelBtn.Get(), &GameUiManager::OnRestart);
    bind(SettingBtnOn.Get(), &GameUiManager::OnSettingBtn);
    bind(SettingBtnOff.Get(), &GameUiManager::OnSettingBtn);
    _tutorialBase = TutorialBase;
}

void GameUiManager::SetLevelNumber(int levelNumber) {
    if (auto* text = LevelNumberText.Get()) text->SetText(StringsScript::LevelLabel + std::to_string(levelNumber));
}

void GameUiManager::ShowWinScreen() {
    if (auto* panel = WinScreenBase.Get()) panel->SetActive(true);
}

void GameUiManager::OnRestart() {
    if (auto* area = gameAreaHandler.Get()) area->OnRestart();
}

void GameUiManager::OnSettingBtn() {
    const bool wasOpen = IsSettingActive;
    IsSettingActive = !IsSettingActive;
    if (!wasOpen) {
        GameAreaHandler::SetGameState(GameState::Paused);
        if (auto* panel = SettingBase.Get()) panel->Play(SettingBaseInAnim);
    } else {
        // Opening pauses at once, but closing leaves the state Paused until the delayed call runs.
        Invoke(&GameUiManager::DelayedPauseState, RESUME_DELAY);
        if (auto* panel = SettingBase.Get()) panel->Play(SettingBaseOutAnim);
    }
}

void GameUiManager::DelayedPauseState() {
    // The flag is read when the delay ends, not when the panel closed: closed at 1.0 s and
    // reopened at 1.1 s, the call at 1.2 s finds it true and keeps Paused.
    GameAreaHandler::SetGameState(IsSettingActive ? GameState::Paused : GameState::InProcess);
}

void GameUiManager::ShowTutorial(bool value) { SetShown(TutorialBase.Get(), value); }

void GameUiManager::ShowTutorial_Staic(bool value) { SetShown(_tutorialBase.Get(), value); }

}  // namespace lancer
