/*
 * Chooses at most one ad when the application resumes. OnApplicationPause tries the rewarded ad
 * first, then the mediation interstitial, the start-up interstitial and the app-open ad. The
 * rewarded path runs on through a delayed call and, after the reward, a coroutine for the
 * thank-you panel. Update counts down the cool-down that gates this path.
 */
#include "services/ApplicationPauseADScript.h"

#include "ads/AdMobManager.h"
#include "ads/AdsManager.h"
#include "ads/MaxManager.h"
#include "host/core/ComponentRegistry.h"
#include "host/core/Object.h"
#include "host/core/Time.h"
#include "services/SDKManager.h"

namespace KestrelvaneMediation {

HOST_REGISTER_COMPONENT(ApplicationPauseADScript);

namespace {
constexpr float PANEL_SECONDS = 2.0f;
}

void ApplicationPauseADScript::Fields(host::FieldVisitor& v) {
    v("sDKManager", sDKManager);
    v("BeforeRIPanel", BeforeRIPanel);
    v("AfterRIPanel", AfterRIPanel);
}

AdsManager* ApplicationPauseADScript::Ads() const {
    SDKManager* sdk = sDKManager.Get();
    // The services manager holds the ads manager by its base type; the cast reaches the full
    // interface and gives null for anything else.
    return sdk ? dynamic_cast<AdsManager*>(sdk->adsManager.Get()) : nullptr;
}

void ApplicationPauseADScript::Update() {
    // The timer starts at 0, so the first Update already opens the gate. With RewardedInterTimer
    // at 30, it stays closed for 30 seconds of frame time after a request.
    RITimer -= host::Time::deltaTime();
    CanShowRI = RITimer <= 0;
}

void ApplicationPauseADScript::OnApplicationPause(bool paused) {
    // The host calls this on both pause and resume, and only a resume goes on. The IsAdShowing
    // check keeps a running ad from being followed by another.
    if (paused || AdsManager::IsAdShowing || !sDKManager) return;
    AdsManager* ads = Ads();
    if (!ads) return;
    if (CanShowRewardedInterstitial()) {
        SetShown(BeforeRIPanel, true);
        // The notice panel stays up for two seconds before the ad is requested.
        Invoke(&ApplicationPauseADScript::ShowRewardedInterstitial, PANEL_SECONDS);
        return;
    }
    MaxManager* max = ads->maxAds.Get();
    if (max && max->IsInterstitialLoaded() && sDKManager->EnableMaxApplicationAds) {
        ads->ShowOnlyMaxInterstitialForApplicationPauseAD("OnApplicationPauseMaxInter");
        return;
    }
    if (ads->IsSplashInterstitialLoaded()) {
        ads->ShowSplashAd(3, true);  // a later session's rules: the start-up interstitial or the app-open ad
        return;
    }
    if (ads->IsAppOpenLoaded()) ads->ShowAppOpen();
}

bool ApplicationPauseADScript::CanShowRewardedInterstitial() const {
    SDKManager* sdk = sDKManager.Get();
    if (!sdk) return false;
    AdsManager* ads = Ads();
    if (!ads) return false;
    AdMobManager* admob = ads->AdmobManager.Get();
    MaxManager* max = ads->maxAds.Get();
    const bool loaded = (admob && admob->IsRewardedInterstitialLoaded()) || (max && max->IsVideoLoaded());
    // A negative RewardedInterTimer switches the resume-time rewarded ad off altogether.
    return loaded && CanShowRI && sdk->RewardedInterTimer >= 0 && SDKManager::SeassionNumber() >= 2 && !AdsManager::IsAdsRemoved();
}

void ApplicationPauseADScript::ShowRewardedInterstitial() {
    // The panel is hidden before the checks, so an early return cannot leave it on screen. The
    // managers are fetched again because two seconds have passed.
    SetShown(BeforeRIPanel, false);
    SDKManager* sdk = sDKManager.Get();
    AdsManager* ads = Ads();
    if (!sdk || !ads) return;
    MaxManager* max = ads->maxAds.Get();
    if (max && max->IsVideoLoaded() && sdk->EnableMaxApplicationAds)
        ads->ShowOnlyMaxRewardedVideoForApplicationPauseAD("OnAppPauseMaxReward", [this] { RIReward(); });
    else
        ads->ShowRewardedInterstitial("OnAppPauseReward", [this] { RIReward(); });
    RITimer = sdk->RewardedInterTimer;  // the cool-down starts with the request, shown or not
}

void ApplicationPauseADScript::RIReward() { StartCoroutine(ThankYou()); }

host::Routine ApplicationPauseADScript::ThankYou() {
    SetShown(AfterRIPanel, true);
    co_await host::WaitForSeconds{PANEL_SECONDS};
    SetShown(AfterRIPanel, false);
}

void ApplicationPauseADScript::ResetAdTimer() {
    // Restarts the full wait without showing an ad.
    if (SDKManager* sdk = sDKManager.Get()) RITimer = sdk->RewardedInterTimer;
}

void ApplicationPauseADScript::SetShown(const host::Ref<host::Object>& panel, bool shown) {
    if (host::Object* o = panel.Get()) o->SetActive(shown);
}

}  // namespace KestrelvaneMediation
