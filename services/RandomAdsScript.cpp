/*
 * Counts down in Update and hands an expired count to the ShowTimedAd coroutine, which re-arms the
 * timer as its last step. StartTimer is the gate between the two: it stays false while the
 * coroutine runs, so the time spent on an ad is not counted.
 */
#include "services/RandomAdsScript.h"

#include "host/core/ComponentRegistry.h"
#include "host/core/Host.h"
#include "host/core/Object.h"
#include "host/core/Time.h"
#include "services/CustomAdsScript.h"
#include "services/SDKManager.h"

namespace KestrelvaneMediation {

HOST_REGISTER_COMPONENT(RandomAdsScript);

HOST_RESET_AT_RUN_END([] { RandomAdsScript::DontShowRandomAd = false; });

void RandomAdsScript::Fields(host::FieldVisitor& v) {
    v("sDKManager", sDKManager);
    v("LoadingImage", LoadingImage);
}

void RandomAdsScript::Start() { DontShowRandomAd = false; }

void RandomAdsScript::StartTimerFunction() {
    // A missing manager counts as -1. Only exactly -1 disarms: a period of 0 expires on the next
    // Update.
    const double period = sDKManager ? sDKManager->RANDOM_ADS_TIMER : -1.0;
    ShowAdsAfter = tempTime = period;
    StartTimer = period != -1.0;
}

void RandomAdsScript::Update() {
    if (!StartTimer) return;
    tempTime -= host::Time::deltaTime();
    if (tempTime > 0) return;
    // Cleared before anything else, or the next frame would start a second coroutine.
    StartTimer = false;
    CustomAdsScript* facade = CustomAdsScript::Instance.Get();
    if (facade && facade->IsAdsRemoved()) return;
    if (DontShowRandomAd) {
        StartTimerFunction();
        return;
    }
    StartCoroutine(ShowTimedAd());
}

host::Routine RandomAdsScript::ShowTimedAd() {
    ShowLoadingImage(true);
    co_await host::WaitForSecondsRealtime{2.0f};
    ShowLoadingImage(false);
    if (CustomAdsScript* facade = CustomAdsScript::Instance.Get())
        facade->ShowIntersitial(PLACEMENT, InterstitialType::Mediation, false, true);
    co_await host::WaitForSeconds{2.0f};
    StartTimerFunction();
}

void RandomAdsScript::ShowLoadingImage(bool shown) {
    if (host::Object* image = LoadingImage.Get()) image->SetActive(shown);
}

}  // namespace KestrelvaneMediation
