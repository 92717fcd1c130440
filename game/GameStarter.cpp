/*
 * Boots the game in one coroutine, so its waits spread over frames. GameData and the level order
 * are filled before the game area loads, because LevelManager there reads both as soon as it
 * starts.
 */
#include "game/GameStarter.h"

#include "game/GameplayManager.h"
#include "host/core/ComponentRegistry.h"
#include "host/core/Log.h"
#include "host/core/Time.h"
#include "host/device/SystemInfo.h"
#include "services/CustomAdsScript.h"

namespace lancer {

using KestrelvaneMediation::CustomAdsScript;

HOST_REGISTER_COMPONENT(GameStarter);

void GameStarter::Fields(host::FieldVisitor& v) {
    v("VersionText", VersionText);
    v("LoadingDelay", LoadingDelay);
    v("gameData", gameData);
    v("gameLevelOrderHelper", gameLevelOrderHelper);
}

void GameStarter::Start() { StartCoroutine(Boot()); }

host::Routine GameStarter::Boot() {
    if (auto* text = VersionText.Get()) {
        text->SetText("v" + (host::SystemInfo::Bound() ? host::SystemInfo::Version() : std::string()));
    }
    host::Application::SetTargetFrameRate(TARGET_FRAME_RATE);
    if (auto* facade = CustomAdsScript::Instance.Get()) {
        facade->StartMediationPlugin();
    } else {
        // The facade registers itself when the splash scene is built; without it the services
        // cannot start and the boot waits below, as it would for a slow start.
        host::Log::Error("GameStarter: no services facade in the splash scene");
    }
    co_await host::WaitForSeconds{LoadingDelay};

    co_await host::WaitUntil{[] { return CustomAdsScript::Instance.Get() != nullptr; }};
    const auto initialized = CustomAdsScript::Instance->IsPluginInitialized();
    // The lambda captures initialized by reference, which holds across suspensions because the
    // local lives in the coroutine's frame.
    co_await host::WaitUntil{[&initialized] { return initialized(); }};

    CustomAdsScript::GameStartEvent();
    co_await host::NextFrame{};

    // The facade is fetched again because frames have passed since the last look. If it is null or
    // carries no order file, the helper receives nullptr and falls back to its built-in text.
    auto* facade = CustomAdsScript::Instance.Get();
    if (gameData) gameData->LoadGameData(facade);
    if (auto* helper = gameLevelOrderHelper.Get()) {
        helper->LoadOrderByJsonFromFireBase(facade ? facade->LEVEL_ORDERS_FILE.get() : nullptr);
    }
    co_await host::NextFrame{};

    GameplayManager::LoadGameArea();
}

}  // namespace lancer
