/*
 * Start launches a coroutine that waits, then logs and loads the scene.
 */
#include "app/LoadSceneAfterDelay.h"

#include "host/core/ComponentRegistry.h"
#include "host/core/Host.h"
#include "host/core/Log.h"

namespace app {

HOST_REGISTER_COMPONENT(LoadSceneAfterDelay);

void LoadSceneAfterDelay::Start() { StartCoroutine(LoadLater()); }

host::Routine LoadSceneAfterDelay::LoadLater() {
    co_await host::WaitForSeconds{Delay};
    // SceneIndex is read after the wait, so a change made meanwhile counts.
    host::Log::Info("loading scene " + std::to_string(SceneIndex));
    host().LoadScene(SceneIndex);
}

}  // namespace app
