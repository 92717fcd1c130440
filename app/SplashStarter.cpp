/*
 * Starts a coroutine when the component starts, which launches the services if a facade exists,
 * waits for it, and then loads the scene numbered SceneIndex on either path.
 */
#include "app/SplashStarter.h"

#include "host/core/ComponentRegistry.h"
#include "host/core/Host.h"
#include "host/core/Log.h"
#include "services/CustomAdsScript.h"

namespace app {

HOST_REGISTER_COMPONENT(SplashStarter);

void SplashStarter::Start() { StartCoroutine(StartServicesThenLoad()); }

host::Routine SplashStarter::StartServicesThenLoad() {
    using KestrelvaneMediation::CustomAdsScript;
    CustomAdsScript* facade = CustomAdsScript::Instance.Get();
    if (facade == nullptr) {
        // Without the services object the game still runs, with no services.
        host::Log::Warning("no services facade in the scene: loading scene " + std::to_string(SceneIndex) +
                           " without services");
    } else {
        // The start precedes the wait, since the scene load below is held back until the facade
        // reports ready.
        facade->StartMediationPlugin();
        co_await host::WaitUntil{facade->IsPluginInitialized()};
    }
    host::Log::Info("loading scene " + std::to_string(SceneIndex));
    host().LoadScene(SceneIndex);
}

}  // namespace app
