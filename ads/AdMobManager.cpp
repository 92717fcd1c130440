/*
 * Brings AdMob up and passes load, show, hide and state calls on to one adapter per ad format.
 * InitializeAdmob puts the sample unit ids in place in testing mode, then starts the network; the
 * answer returns through the lifeline to OnMobileSDKInitiazeComplete on the main thread, which
 * sets the shared SDKManager::AdmobIsInitialized flag. The app-open, banner and interstitial
 * adapters ignore loads while that flag is false, so a load asked for too early is dropped, not
 * queued.
 */
#include "ads/AdMobManager.h"

#include "ads/AdsPolicyLink.h"
#include "analytics/AnalyticsManager.h"
#include "host/clients/Services.h"
#include "services/SDKManager.h"
#include "host/core/ComponentRegistry.h"
#include "host/core/Host.h"

namespace KestrelvaneMediation {

namespace samples = host::clients::AdMobSampleUnits;

HOST_REGISTER_COMPONENT(AdMobManager);

namespace {
// An adapter counts only when its reference is set and its IsUsing switch is on. The reference is
// tested first, so an empty slot gives false instead of being dereferenced.
template <class T> bool Using(const host::Ref<T>& adapter) { return adapter && adapter->IsUsing; }
}  // namespace

void AdMobManager::Fields(host::FieldVisitor& v) {
    v("AdmobAppId", AdmobAppId);
    v("appOpenScript", appOpenScript);
    v("bannerScript", bannerScript);
    v("sqaureBannerScript", sqaureBannerScript);
    v("intersititialScript", intersititialScript);
    v("splashInterstitialScript", splashInterstitialScript);
    v("rewardedVideoScript", rewardedVideoScript);
    v("rewardedInterstitialScript", rewardedInterstitialScript);
}

void AdMobManager::InitializeAdmob() {
    // Cleared first, so loads made between this call and the network's answer return early, also
    // when initialization runs again.
    SDKManager::AdmobIsInitialized = false;
    // Must come before the network starts: the start-up loads read ADID, so the sample units have
    // to be in place by then.
    SetAdIDs();
    try {
        host::clients::AdMobClient& network = host::clients::Services::AdMob();
        // Ad events may now arrive off the main thread, which is why callbacks that touch a
        // component go through a lifeline handle.
        network.SetRaiseAdEventsOnMainThread(false);
        auto handle = lifeline.Share();
        // The handler holds the shared cell, not this: if the manager is destroyed before the
        // answer comes, the queued work finds a null owner and does nothing.
        network.Initialize([handle](const host::clients::AdMobInitializationStatus&) {
            handle.Enqueue([](AdMobManager& self) { self.OnMobileSDKInitiazeComplete(); });
        });
    } catch (const std::exception& e) {
        // After a throw the flag stays false, so the adapters keep ignoring loads until a later
        // InitializeAdmob call gets its answer.
        SDKManager::AdmobIsInitialized = false;
        AnalyticsManager::SendErrorsEvent(std::string("Error On MobileAds.Initialize: ") + e.what());
    }
}

void AdMobManager::OnMobileSDKInitiazeComplete() {
    // Whatever the status says: the network answers requests from here on.
    SDKManager::AdmobIsInitialized = true;
    // Only the splash interstitial and the app-open ad load from here, and neither does once ads
    // are removed; the other formats wait for their own load calls.
    const bool removed = AdsPolicyLink::Current().AdsRemoved();
    if (Using(splashInterstitialScript) && !removed) splashInterstitialScript->Load();
    // Runs half a second later, and LoadOpenAd tests Using again then, so an adapter switched off
    // in the meantime is skipped.
    if (Using(appOpenScript) && !removed) Invoke(&AdMobManager::LoadOpenAd, 0.5f);
}

void AdMobManager::SetAdIDs() {
    // Outside testing mode the ids set on the components stay as they are. In testing mode they
    // are overwritten, and nothing here restores them.
    if (!SDKManager::InTestingMode()) return;
    // Only the reference is tested, not IsUsing, so an adapter that is switched on later already
    // has its sample unit.
    if (appOpenScript) appOpenScript->ADID = samples::APP_OPEN;
    if (bannerScript) bannerScript->ADID = samples::BANNER;
    // Both banner adapters get the same sample unit, as do the two interstitial adapters below.
    if (sqaureBannerScript) sqaureBannerScript->ADID = samples::BANNER;
    if (intersititialScript) intersititialScript->ADID = samples::INTERSTITIAL;
    if (splashInterstitialScript) splashInterstitialScript->ADID = samples::INTERSTITIAL;
    if (rewardedVideoScript) rewardedVideoScript->ADID = samples::REWARDED;
    if (rewardedInterstitialScript) rewardedInterstitialScript->ADID = samples::REWARDED_INTERSTITIAL;
}

void AdMobManager::LoadOpenAd() {
    if (Using(appOpenScript)) appOpenScript->Load();
}
void AdMobManager::ShowOpenAd() {
    if (Using(appOpenScript)) appOpenScript->Show();
}
// True while an ad object is held, whatever its age; the 4-hour limit is applied by the adapter's
// Show.
bool AdMobManager::IsAppOpenLoaded() const { return Using(appOpenScript) && appOpenScript->IsLoaded(); }

void AdMobManager::ShowSplashInterstitial(const std::string& placement) {
    if (Using(splashInterstitialScript)) splashInterstitialScript->Show(placement);
}
bool AdMobManager::IsSplashInterstitialLoaded() const { return Using(splashInterstitialScript) && splashInterstitialScript->IsLoaded(); }

void AdMobManager::LoadBanner(BannerSize _bs) {
    if (!Using(bannerScript)) return;
    // The size goes in before Load, which picks the network's banner size from it. It stays
    // stored, so a retry after a failure asks for the same kind.
    bannerScript->_bannersize = _bs;
    bannerScript->Load();
}
void AdMobManager::ShowBanner(int adPosition, bool usefixedposition, host::Vector2 fixedposition) {
    if (Using(bannerScript)) bannerScript->Show(adPosition, usefixedposition, fixedposition);
}
void AdMobManager::HideBanner() {
    if (Using(bannerScript)) bannerScript->Hide();
}
// True as soon as Load has created a view, before the network has answered;
// IsAnyBannerCallBackReceived tells whether an answer has come.
bool AdMobManager::IsBannerLoaded() const { return Using(bannerScript) && bannerScript->IsLoaded(); }

void AdMobManager::LoadSqaureBanners() {
    if (Using(sqaureBannerScript)) sqaureBannerScript->Load();
}
void AdMobManager::ShowSquareBanner(int adPosition, bool usefixedposition, host::Vector2 fixedposition) {
    if (Using(sqaureBannerScript)) sqaureBannerScript->Show(adPosition, usefixedposition, fixedposition);
}
void AdMobManager::HideSquareBanner() {
    if (Using(sqaureBannerScript)) sqaureBannerScript->Hide();
}
bool AdMobManager::IsSqaureBannerLoaded() const { return Using(sqaureBannerScript) && sqaureBannerScript->IsLoaded(); }

void AdMobManager::RequestInterstitial() {
    if (Using(intersititialScript)) intersititialScript->Load();
}
void AdMobManager::ShowInterstitial(const std::string& placement) {
    if (Using(intersititialScript)) intersititialScript->Show(placement);
}
bool AdMobManager::IsInterstitialLoaded() const { return Using(intersititialScript) && intersititialScript->IsLoaded(); }

void AdMobManager::RequestRewardBasedVideo() {
    if (Using(rewardedVideoScript)) rewardedVideoScript->Load();
}
void AdMobManager::ShowRewardBasedVideo(const std::string& placement, std::function<void()> _action) {
    // The callback is moved on to the adapter; when the format is not in use it is dropped without
    // being called.
    if (Using(rewardedVideoScript)) rewardedVideoScript->Show(placement, std::move(_action));
}
bool AdMobManager::IsVideoLoaded() const { return Using(rewardedVideoScript) && rewardedVideoScript->IsLoaded(); }

void AdMobManager::LoadRewardedInterstitial() {
    if (Using(rewardedInterstitialScript)) rewardedInterstitialScript->Load();
}
void AdMobManager::ShowRewardedInterstitial(const std::string& placement, std::function<void()> _action) {
    if (Using(rewardedInterstitialScript)) rewardedInterstitialScript->Show(placement, std::move(_action));
}
bool AdMobManager::IsRewardedInterstitialLoaded() const {
    return Using(rewardedInterstitialScript) && rewardedInterstitialScript->IsLoaded();
}

// A format not in use counts as answered, so a sequence waiting on it is not held up. A failed
// load counts too, because the adapter sets callbackreceived for either outcome.
bool AdMobManager::IsAnyBannerCallBackReceived() const { return !Using(bannerScript) || bannerScript->callbackreceived; }
bool AdMobManager::IsAnySqaureBannerCallBackReceived() const { return !Using(sqaureBannerScript) || sqaureBannerScript->callbackreceived; }
bool AdMobManager::IsAnyInterstitialCallBackReceived() const {
    return !Using(intersititialScript) || intersititialScript->callbackreceived;
}
bool AdMobManager::IsAnyRewardedVideoCallBackReceived() const {
    return !Using(rewardedVideoScript) || rewardedVideoScript->callbackreceived;
}
bool AdMobManager::IsAnyRewardedInterstitialCallBackReceived() const {
    return !Using(rewardedInterstitialScript) || rewardedInterstitialScript->callbackreceived;
}

bool AdMobManager::IsUsingAppOpen() const { return Using(appOpenScript); }
bool AdMobManager::IsUsingBanner() const { return Using(bannerScript); }
bool AdMobManager::IsUsingSqaureBanner() const { return Using(sqaureBannerScript); }
bool AdMobManager::IsUsingInterstitial() const { return Using(intersititialScript); }
bool AdMobManager::IsUsingSplashInterstitial() const { return Using(splashInterstitialScript); }
bool AdMobManager::IsUsingRewardedVideo() const { return Using(rewardedVideoScript); }
bool AdMobManager::IsUsingRewardedIntersitial() const { return Using(rewardedInterstitialScript); }

}  // namespace KestrelvaneMediation
