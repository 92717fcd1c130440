/*
 * Lowers the global time scale for a moment and restores it; Start also sets it to 1.
 */
#include "game/GameTimeManager.h"

#include "feedback/YieldWaitSecondsScript.h"
#include "host/core/ComponentRegistry.h"
#include "host/core/Time.h"

namespace lancer {

HOST_REGISTER_COMPONENT(GameTimeManager);
void GameTimeManager::Start() { host::Time::SetTimeScale(1); }

void GameTimeManager::SlowDownTimeOnLastHit() { StartCoroutine(SlowDown()); }

host::Routine GameTimeManager::SlowDown() {
    host::Time::SetTimeScale(SlowDownTime);
    // A wait in scaled time at 0.45 would last about 2.2 seconds instead.
    co_await YieldWaitSecondsScript::waitForSecondsRealtime1;
    host::Time::SetTimeScale(1);
}

}  // namespace lancer
