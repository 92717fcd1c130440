/*
 * Moves the splash bar forward each frame and writes its fill as a percentage. Update chooses the
 * pace from SDKManager::AllSDKInitialized.
 */
#include "services/LoadingScript.h"

#include <algorithm>
#include <cmath>

#include "host/core/ComponentRegistry.h"
#include "host/core/Host.h"
#include "host/core/Time.h"
#include "services/SDKManager.h"

namespace KestrelvaneMediation {

HOST_REGISTER_COMPONENT(LoadingScript);
HOST_RESET_AT_RUN_END([] { LoadingScript::Instance = nullptr; });

void LoadingScript::Awake() {
    // The first bar keeps the slot; a later one still runs but is not the one InUse asks.
    if (!Instance) Instance = this;
}

void LoadingScript::OnDestroy() {
    // Only the owner clears the slot, so destroying a second bar leaves the first registered.
    if (Instance == this) Instance = nullptr;
}

void LoadingScript::Start() {
    if (auto* image = LoadingFillImage.Get()) image->SetFillAmount(0);
    ShowPercent(0);
}

void LoadingScript::Update() {
    auto* image = LoadingFillImage.Get();
    if (image && image->fillAmount() < 1) {
        // A tenth of the pace until every service was started.
        const float step = host::Time::deltaTime() * (SDKManager::AllSDKInitialized.load() ? 1.0f : 0.1f);
        image->SetFillAmount(std::min(1.0f, image->fillAmount() + step));
    }
    if (image) ShowPercent(image->fillAmount());
}

void LoadingScript::ShowPercent(float fill) {
    auto* text = LoadingFillText.Get();
    if (!text) return;
    // Rounds to the nearest whole number, so a fill of 0.996 already shows 100%.
    const int percent = static_cast<int>(std::lround(fill * 100));
    if (percent == shownPercent) return;  // the text changes a hundred times at most
    shownPercent = percent;
    text->SetText(std::to_string(percent) + "%");
}

}  // namespace KestrelvaneMediation
