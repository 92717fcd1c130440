/*
 * Starts a session on a virtual clock, opens the game area at a chosen level and steps it frame by
 * frame, by hand or with a bot. The constructor looks up the level manager once, and the later
 * queries read through that pointer, giving null or false when it was not found.
 */
#include "app/HeadlessLevel.h"

#include "app/AutoplayBot.h"
#include "game/GameAreaHandler.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/GameState.h"
#include "game/LevelManager.h"
#include "game/StringsScript.h"
#include "host/core/ContentLoader.h"
#include "host/core/Object.h"
#include "host/prefs/PlayerPrefs.h"

namespace app {

HeadlessLevel::HeadlessLevel(const RunSettings& settings, int levelNumber, double frameSeconds, SessionBackends backends)
    : session(settings, Session::Clock::Virtual, std::move(backends)), frameSeconds(frameSeconds) {
    host::Host& host = session.Host();
    // As the boot would leave it: the stored level number read into the shared game data.
    host::PlayerPrefs::SetInt(lancer::StringsScript::Pref_Level, levelNumber);
    // Must follow the SetInt above and precede the scene load, so that the shared data holds the
    // requested level when the scene starts.
    if (auto data = host.Content().Load<lancer::GameData>("data/GameData")) data->PrefGetCurrentLevelNumber();
    if (!host.LoadSceneNow(GAME_AREA_SCENE)) return;
    Step();
    for (const host::Object* root : host.Roots())
        if (const auto* m = root->GetComponent<lancer::LevelManager>()) manager = m;
}

const lancer::LevelData* HeadlessLevel::Level() const { return manager ? manager->CurrentLevelData.Get() : nullptr; }

// An ended game is not enough: a score below the goal means the level was not won.
bool HeadlessLevel::Won() const {
    if (lancer::GameAreaHandler::_gameStateIs != lancer::GameState::Ended || !manager) return false;
    const auto* area = manager->gameAreaHandler.Get();
    const auto* score = area ? area->gameManager.Get() : nullptr;
    return score && score->CurrentScore >= score->GoalScore;
}

bool HeadlessLevel::PlayWithBot(AutoplayBot& bot, double seconds, const std::function<void()>& beforeStep) {
    // `seconds` is compared with the session's clock, not with the time since this call. A lost
    // level keeps stepping until that limit.
    while (!Won() && session.Host().Clocks().time < seconds) {
        bot.BeforeFrame(frameSeconds);
        if (beforeStep) beforeStep();
        Step();
    }
    return Won();
}

}  // namespace app
