/*
 * Ties the parts of one gameplay attempt together: it passes level setup to the managers, takes in
 * kills and runs the win sequence. The turning point is AddCurrentScore: once GameManager reports
 * the goal reached, the state becomes Ended, the camera moves towards the hit part, time slows,
 * and the win screen or the next level is scheduled with Invoke. GotoNextLevel then advances the
 * level data and loads the game area, and Start puts the class-wide state back in play. Steps
 * whose manager or facade is absent are skipped.
 */
#include "game/GameAreaHandler.h"

#include <algorithm>

#include "feedback/VibrationManager.h"
#include "game/GameManager.h"
#include "game/GameTimeManager.h"
#include "game/GameUiManager.h"
#include "game/GameplayManager.h"
#include "game/KillShotLabelManager.h"
#include "game/LevelManager.h"
#include "host/core/ComponentRegistry.h"
#include "host/core/Host.h"
#include "host/core/Object.h"
#include "host/core/Time.h"
#include "host/core/Trace.h"
#include "host/core/Transform.h"
#include "lancer/SpringLancerInput.h"
#include "level/EnemyBodyPart.h"
#include "services/CustomAdsScript.h"

namespace lancer {

using KestrelvaneMediation::CustomAdsScript;

HOST_REGISTER_COMPONENT(GameAreaHandler);

GameState GameAreaHandler::_gameStateIs = GameState::InProcess;

HOST_RESET_AT_RUN_END([] {
    GameAreaHandler::_gameStateIs = GameState::InProcess;
    GameAreaHandler::_CameraShakeAnim = nullptr;
});

namespace {
constexpr const char* LEVEL_MODE = "normal";
}  // namespace

const char* GameStateName(GameState state) {
    switch (state) {
        case GameState::InProcess: return "InProcess";
        case GameState::Paused: return "Paused";
        case GameState::Ended: return "Ended";
    }
    // Reached only by a value outside the cases above; with no default label, a compiler can warn
    // when a new state lacks a case.
    return "?";
}

void InGameHandlersScriptBase::Fields(host::FieldVisitor& v) { v("gameAreaHandler", gameAreaHandler); }

void GameAreaHandler::Fields(host::FieldVisitor& v) {
    v("gameData", gameData);
    v("MainCameraHolder", MainCameraHolder);
    v("MainCamera", MainCamera);
    v("GameAreaLight", GameAreaLight);
    v("CameraShakeAnim", CameraShakeAnim);
    v("levelManager", levelManager);
    v("gameManager", gameManager);
    v("gameUiManager", gameUiManager);
    v("gameTimeManager", gameTimeManager);
    v("WinScreenDelay", WinScreenDelay);
    v("GotoNextLevelDelay", GotoNextLevelDelay);
    v("GameWonSound", GameWonSound);
    v("ZoomedInCameraFov", ZoomedInCameraFov);
    v("movePercent", movePercent);
    v("moveDuration", moveDuration);
    v("returnDuration", returnDuration);
}

void GameAreaHandler::Operations(host::OperationVisitor& v) {
    v("OnRestart", [this] { OnRestart(); });
    v("LoadGameArea", [this] { LoadGameArea(); });
    v("ShowWinScreen", [this] { ShowWinScreen(); });
    v("GotoNextLevel", [this] { GotoNextLevel(); });
}

namespace {
void TraceState(GameState state) {
    if (auto* trace = host::Trace::Recording()) trace->Emit("game", {{"op", "state"}, {"value", GameStateName(state)}});
}
}  // namespace

// Setting the current state again does nothing, so repeated calls add no trace entries. Start
// writes the field directly instead, so an attempt's opening InProcess is traced even if the state
// was already that.
void GameAreaHandler::SetGameState(GameState state) {
    if (_gameStateIs == state) return;
    _gameStateIs = state;
    TraceState(state);
}

void GameAreaHandler::Start() {
    // Publishes this scene's animation in the static reference that ShakeCamera plays.
    _CameraShakeAnim = CameraShakeAnim;
    if (auto* labels = KillShotLabelManager::instance.Get()) labels->ResetPool();
    // Each attempt starts in play, whatever the last one ended in.
    _gameStateIs = GameState::InProcess;
    TraceState(_gameStateIs);
}

void GameAreaHandler::SetCameraPositionAndRotation(const host::Vector3& position, const host::Quaternion& rotation) {
    if (auto* rig = MainCameraHolder.Get()) rig->transform().SetPositionAndRotation(position, rotation);
}

void GameAreaHandler::SetGoalScore(int GoalScore) {
    if (auto* game = gameManager.Get()) game->SetGoalScore(GoalScore);
}

void GameAreaHandler::SetLevelNumber(int LevelNumber) {
    if (auto* ui = gameUiManager.Get()) ui->SetLevelNumber(LevelNumber);
}

void GameAreaHandler::ShowTutorial(bool value) {
    if (auto* ui = gameUiManager.Get()) ui->ShowTutorial(value);
}

void GameAreaHandler::AddCurrentScore(EnemyBodyPart& HitBodyPartIs) {
    auto* game = gameManager.Get();
    if (!game) return;
    // The result selects the win steps, but the kill is reported either way. On the winning kill
    // the reports go out as level end, total touches, then enemy killed.
    if (game->AddAndCheckCurrentScore()) {
        SetGameState(GameState::Ended);
        if (auto* trace = host::Trace::Recording()) {
            trace->Emit("game", {{"op", "win"}, {"level", gameData ? gameData->GetLevelNumber() : -1},
                                 {"kills", game->GetCurrentScore()}});
        }
        StartCameraMove(HitBodyPartIs);
        if (auto* time = gameTimeManager.Get()) time->SlowDownTimeOnLastHit();
        ShowWinScreenAbTestBased();
        VibrationManager::VibrateOnEnemyKilled();
        SendLancerTotalTouches();
    }
    SendEnemyKilled(game->GetCurrentScore());
}

void GameAreaHandler::StartCameraMove(EnemyBodyPart& HitBodyPartIs) {
    auto* rig = MainCameraHolder.Get();
    auto* camera = MainCamera.Get();
    if (!rig || !camera) return;
    // CameraMove returns to these two values, so they are taken before it starts, and the camera
    // should be at rest when this is called.
    startPos = rig->transform().position();
    IniCameraFov = camera->fieldOfView();
    // The coroutine outlives this call, so it gets a reference to the hit object that it can test
    // on later frames.
    StartCoroutine(CameraMove(&HitBodyPartIs.gameObject()));
}

host::Routine GameAreaHandler::CameraMove(host::Ref<host::Object> target) {
    // The rig eases a fraction of the remaining way each frame; the frame that passes a phase's
    // length uses the whole way, so each phase ends on its end values.
    host::Vector3 aim = target ? target->transform().position() : startPos;
    t = 0;
    while (t < moveDuration) {
        // Looked up again each frame, since either may disappear while the coroutine waits; the
        // move then ends at once.
        auto* rig = MainCameraHolder.Get();
        auto* camera = MainCamera.Get();
        if (!rig || !camera) co_return;
        t += host::Time::deltaTime();
        // If the target goes away in mid-move, aim keeps its last position and the camera finishes
        // the approach.
        if (auto* followed = target.Get()) aim = followed->transform().position();
        direction = aim - startPos;
        // Measured from the start, not from the rig's current place: start x 0, aim x 10 and
        // movePercent 0.3 give a target x of 3.
        targetPos = startPos + direction * movePercent;
        // Each step begins where the last one ended, so the easing compounds. With a duration of 1
        // and frames of 0.25, k is 0.25, 0.5, 0.75 and 1, leaving 75%, 37.5%, about 9.4% and 0% of
        // the way.
        const float k = std::clamp(moveDuration > 0 ? t / moveDuration : 1.0f, 0.0f, 1.0f);
        const host::Vector3 p = rig->transform().position();
        rig->transform().SetPosition(p + (targetPos - p) * k);
        const float f = camera->fieldOfView();
        camera->SetFieldOfView(f + (ZoomedInCameraFov - f) * k);
        co_await host::NextFrame{};
    }
    // The return is timed from its own beginning; without this reset its loop could be cut short
    // or skipped.
    t = 0;
    while (t < returnDuration) {
        auto* rig = MainCameraHolder.Get();
        auto* camera = MainCamera.Get();
        if (!rig || !camera) co_return;
        t += host::Time::deltaTime();
        const float k = std::clamp(returnDuration > 0 ? t / returnDuration : 1.0f, 0.0f, 1.0f);
        const host::Vector3 p = rig->transform().position();
        rig->transform().SetPosition(p + (startPos - p) * k);
        const float f = camera->fieldOfView();
        camera->SetFieldOfView(f + (IniCameraFov - f) * k);
        co_await host::NextFrame{};
    }
    // Restores the exact starting values, which also covers a returnDuration of 0, where the loop
    // above never runs.
    if (auto* rig = MainCameraHolder.Get()) rig->transform().SetPosition(startPos);
    if (auto* camera = MainCamera.Get()) camera->SetFieldOfView(IniCameraFov);
}

void GameAreaHandler::ShowWinScreenAbTestBased() {
    auto* facade = gameData ? gameData->customAdsScript.Get() : nullptr;
    // Without the services (a test scene) the win screen shows, as the remote default says.
    const bool showScreen = facade ? facade->ShowLevelCompleteScreen : true;
    if (showScreen) {
        // ShowWinScreen schedules the next level itself, so the delays add up here: 2 and 3
        // seconds make 5. Without the screen only GotoNextLevelDelay applies, and the sound is
        // played directly.
        Invoke(&GameAreaHandler::ShowWinScreen, WinScreenDelay);
    } else {
        if (auto* sound = GameWonSound.Get()) sound->Play();
        GotoNextLevelCall();
    }
    // The win is reported at once on both paths, not when the screen appears.
    SendLevel_EndWin();
}

void GameAreaHandler::ShowWinScreen() {
    if (auto* ui = gameUiManager.Get()) ui->ShowWinScreen();
    // Scheduled before the interstitial is requested and outside the facade check, so the game
    // moves on without services too.
    GotoNextLevelCall();
    if (auto* facade = gameData ? gameData->customAdsScript.Get() : nullptr) {
        facade->ShowIntersitial("Level Win", KestrelvaneMediation::InterstitialType::Mediation, true, true);
    }
}

void GameAreaHandler::GotoNextLevelCall() { Invoke(&GameAreaHandler::GotoNextLevel, GotoNextLevelDelay); }

void GameAreaHandler::GotoNextLevel() {
    // The level data advances before the load, so the area is loaded for the new level; without
    // data, only the load happens.
    if (gameData) gameData->GotoNextLevel();
    GameplayManager::LoadGameArea();
}

// Loads the area without advancing the level data, so the same level is played again.
void GameAreaHandler::OnRestart() { GameplayManager::LoadGameArea(); }

void GameAreaHandler::LoadGameArea() { GameplayManager::LoadGameArea(); }

std::string GameAreaHandler::LevelNumberText() const { return std::to_string(gameData ? gameData->GetLevelNumber() : 0); }

void GameAreaHandler::SendLevel_Start(int levelno) { CustomAdsScript::SendLevel_Start(levelno, LEVEL_MODE); }

void GameAreaHandler::SendLevel_EndWin() { CustomAdsScript::SendLevel_EndWin(LEVEL_MODE); }

void GameAreaHandler::SendLevelActions(const std::string& levelno, const std::vector<std::string>& actions) {
    CustomAdsScript::SendLevelActions(LEVEL_MODE, levelno, actions);
}

void GameAreaHandler::SendEnemyKilled(int KillNumber) {
    // The third kill on level 5 sends the level text "5" with the actions "Enemy Killed" and "3".
    SendLevelActions(LevelNumberText(), {"Enemy Killed", std::to_string(KillNumber)});
}

void GameAreaHandler::SendLancerTotalTouches() {
    // With no lancer in use the report still goes out, with 0 touches.
    const int touches = MainLancerInUse ? MainLancerInUse->NumberOfTotalTouches : 0;
    SendLevelActions(LevelNumberText(), {"Total Lancer Touch", std::to_string(touches)});
}

void GameAreaHandler::ShakeCamera() {
    if (auto* shake = _CameraShakeAnim.Get()) shake->Play();
}

void GameAreaHandler::killShotLabelManagerNextKill(const host::Vector3& KillHitPos, const EnemyBodyPart& enemyBodyPart) {
    auto* labels = KillShotLabelManager::instance.Get();
    if (!labels) return;
    // Only a Head hit earns the Headshot label; other body parts get Normal.
    labels->NextKill(enemyBodyPart.enemyBodyPartIs == EnemyBodyPartType::Head ? KillShotType::Headshot : KillShotType::Normal,
                     KillHitPos);
}

void GameAreaHandler::ShowTutorial_Static(bool value) { GameUiManager::ShowTutorial_Staic(value); }

}  // namespace lancer
