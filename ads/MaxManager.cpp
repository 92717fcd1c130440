/*
 * Starts the mediation network and passes each request to the adapter of its format.
 * InitializeMaxMediation configures and starts the network; its answer is queued for the main
 * thread, where OnNetworkReady marks it ready and hooks the adapters. Until then the loaded
 * queries answer false. A request for a format that has no adapter, or whose adapter is not marked
 * as used, does nothing.
 */
#include "ads/MaxManager.h"

#include <exception>
#include <stdexcept>

#include "ads/AdsPolicyLink.h"
#include "ads/MaxBannerScript.h"
#include "ads/MaxIntersititialScript.h"
#include "ads/MaxRewardedVideoScript.h"
#include "ads/MaxSqaureBannerScript.h"
#include "analytics/AnalyticsManager.h"
#include "host/clients/Services.h"
#include "host/clients/max/MaxClient.h"
#include "host/core/ComponentRegistry.h"
#include "host/core/Object.h"
#include "host/device/SystemInfo.h"
#include "services/Print.h"
#include "services/SDKManager.h"

namespace KestrelvaneMediation {

HOST_REGISTER_COMPONENT(MaxManager);

using host::clients::Services;

void MaxManager::Fields(host::FieldVisitor& v) {
    v("MaxSdkKey", MaxSdkKey);
    v("maxBannerScript", maxBannerScript);
    v("maxSqaureBannerScript", maxSqaureBannerScript);
    v("maxIntersititialScript", maxIntersititialScript);
    v("maxRewardedVideoScript", maxRewardedVideoScript);
    v("MaxDebuggerCanvas", MaxDebuggerCanvas);
    v("ShowMaxDebugger", ShowMaxDebugger);
}

void MaxManager::Operations(host::OperationVisitor& v) {
    v("InitializeMaxMediation", std::function<void()>([this] { InitializeMaxMediation(); }));
    v("OpenMaxDebbuger", std::function<void()>([this] { OpenMaxDebbuger(); }));
}

// ---------------------------------------------------------------- start-up

void MaxManager::InitializeMaxMediation() {
    // Readiness is withdrawn until this start is answered, so a second start also stops the
    // adapters from loading in the meantime.
    SDKManager::MaxMediationIsInitialized = false;
    try {
        host::clients::MaxClient& network = Services::Max();
        // The network keeps the callback: it must not reach a manager that is gone.
        network.SetSdkInitializedCallback([handle = life.Share()](const host::clients::MaxSdkConfiguration&) {
            MainThreadLife<MaxManager>::Post(handle, [](MaxManager& self) { self.OnNetworkReady(); });
        });
        const std::string id = GetAndroidAdvertiserId();
        Print::Log({Print::analytics, "gadId", id});
        // An empty id means the lookup failed; start-up then goes on without registering a test
        // device.
        if (SDKManager::InTestingMode() && !id.empty()) network.SetTestDeviceAdvertisingIdentifiers({id});
        network.SetSdkKey(MaxSdkKey);
        // Callbacks come on the network's thread; the adapters queue them for the main thread.
        network.SetInvokeEventsOnMainThread(false);
        // Comes last, so the callback, the test device, the key and the thread setting are in
        // place before the network can answer.
        network.InitializeSdk();
    } catch (const std::exception& e) {
        // A throw from a step above ends here: the network counts as not ready, an error event is
        // sent and the caller carries on.
        SDKManager::MaxMediationIsInitialized = false;
        AnalyticsManager::SendErrorsEvent(std::string("Error On MaxSdk.InitializeSdk: ") + e.what());
    }
}

// The configuration is not read; like the callback registered at start-up, this only queues
// OnNetworkReady for the main thread.
void MaxManager::OnSdkInitializedCallBack(const host::clients::MaxSdkConfiguration&) {
    life.Post([](MaxManager& self) { self.OnNetworkReady(); });
}

void MaxManager::OnNetworkReady() {
    SDKManager::MaxMediationIsInitialized = true;
    // The flag and the hooks change in the same main-thread step: the loading sequence, which
    // waits for the flag, never requests a format before its answers are hooked.
    const bool removed = AdsPolicyLink::Current().AdsRemoved();
    // With ads removed, the banner, the square banner and the interstitial stay unhooked, so no
    // load answer, retry or revenue report runs for them.
    if (IsUsingBanner() && !removed) maxBannerScript->HookCallBacks();
    if (IsUsingSqaureBanner() && !removed) maxSqaureBannerScript->HookCallBacks();
    if (IsUsingInterstitial() && !removed) maxIntersititialScript->HookCallBacks();
    // Hooked even when ads were removed: the full-screen gate stops rewarded videos for review
    // mode, not for the purchase.
    if (IsUsingRewardedVideo()) maxRewardedVideoScript->HookCallBacks();
    // The canvas is optional. It follows the switch both ways, so one left active is hidden when
    // the debugger is off.
    if (host::Object* canvas = MaxDebuggerCanvas.Get()) canvas->SetActive(ShowMaxDebugger);
    if (ShowMaxDebugger) OpenMaxDebbuger();
}

std::string MaxManager::GetAndroidAdvertiserId() {
    try {
        const host::DeviceFacts* facts = host::SystemInfo::Bound();
        // Both throws land in the catch below, which gives the failures one way out: a log line
        // and an empty string.
        if (!facts) throw std::runtime_error("no device facts are bound");
        if (facts->AdvertisingId.empty()) throw std::runtime_error("the advertising identifier is not available on this device");
        return facts->AdvertisingId;
    } catch (const std::exception& e) {
        Print::Log({Print::error, "GetAndroidAdvertiserId", e.what()});
        return "";
    }
}

void MaxManager::OpenMaxDebbuger() {
    // Tested here as well as in OnNetworkReady, because the operation of this name calls it
    // directly.
    if (ShowMaxDebugger) Services::Max().ShowMediationDebugger();
}

// ---------------------------------------------------------------- formats

void MaxManager::LoadBanner(BannerSize _bs) {
    if (!IsUsingBanner()) return;
    // Set before Load, which reads the size right after creating the unit; a later change would
    // miss that unit.
    maxBannerScript->_bannersize = _bs;
    maxBannerScript->Load();
}

void MaxManager::ShowBanner(int bannerPosition, bool usefixedposition, host::Vector2 fixedposition) {
    if (IsUsingBanner()) maxBannerScript->Show(bannerPosition, usefixedposition, fixedposition);
}

void MaxManager::HideBanner() {
    if (IsUsingBanner()) maxBannerScript->Hide();
}

bool MaxManager::IsBannerLoaded() const {
    // IsUsingBanner comes first because it includes the null test that the adapter read relies on.
    // Readiness is asked as well, since a second start clears that flag but leaves isloaded as it
    // was.
    return IsUsingBanner() && SDKManager::MaxMediationIsInitialized && maxBannerScript->isloaded;
}

void MaxManager::LoadMRecAds() {
    if (IsUsingSqaureBanner()) maxSqaureBannerScript->Load();
}

void MaxManager::ShowSquareBanner(int MrecPosition, bool usefixedposition, host::Vector2 fixedposition) {
    if (IsUsingSqaureBanner()) maxSqaureBannerScript->Show(MrecPosition, usefixedposition, fixedposition);
}

void MaxManager::HideSquareBanner() {
    if (IsUsingSqaureBanner()) maxSqaureBannerScript->Hide();
}

bool MaxManager::IsSqaureBannerLoaded() const {
    return IsUsingSqaureBanner() && SDKManager::MaxMediationIsInitialized && maxSqaureBannerScript->isloaded;
}

void MaxManager::LoadInterstitial() {
    if (IsUsingInterstitial()) maxIntersititialScript->Load();
}

void MaxManager::ShowInterstitial(const std::string& placement) {
    if (IsUsingInterstitial()) maxIntersititialScript->Show(placement);
}

bool MaxManager::IsInterstitialLoaded() const {
    // The banners answer from a stored flag, but this asks the network itself, so readiness is
    // tested before the client is called.
    return IsUsingInterstitial() && SDKManager::MaxMediationIsInitialized && maxIntersititialScript->IsLoaded();
}

void MaxManager::LoadRewardedAd() {
    if (IsUsingRewardedVideo()) maxRewardedVideoScript->Load();
}

void MaxManager::ShowRewardedAd(const std::string& placement, std::function<void()> _action) {
    // When the format is not in use, the callback is dropped without being called.
    if (IsUsingRewardedVideo()) maxRewardedVideoScript->Show(placement, std::move(_action));
}

bool MaxManager::IsVideoLoaded() const {
    return IsUsingRewardedVideo() && SDKManager::MaxMediationIsInitialized && maxRewardedVideoScript->IsLoaded();
}

// A format not in use counts as answered, so a caller waiting for the answer is not held up by a
// banner that is never requested. True means a success or a failure came, not that a banner is
// loaded: after a failed first load this gives true and IsBannerLoaded false.
bool MaxManager::IsAnyBannerCallBackReceived() const { return !IsUsingBanner() || maxBannerScript->callbackreceived; }
bool MaxManager::IsAnySqaureBannerCallBackReceived() const {
    return !IsUsingSqaureBanner() || maxSqaureBannerScript->callbackreceived;
}
bool MaxManager::IsAnyInterstitialCallBackReceived() const {
    return !IsUsingInterstitial() || maxIntersititialScript->callbackreceived;
}
bool MaxManager::IsAnyRewardedVideoCallBackReceived() const {
    return !IsUsingRewardedVideo() || maxRewardedVideoScript->callbackreceived;
}

// A missing adapter counts as a format not in use.
bool MaxManager::IsUsingBanner() const { return maxBannerScript && maxBannerScript->IsUsing; }
bool MaxManager::IsUsingSqaureBanner() const { return maxSqaureBannerScript && maxSqaureBannerScript->IsUsing; }
bool MaxManager::IsUsingInterstitial() const { return maxIntersititialScript && maxIntersititialScript->IsUsing; }
bool MaxManager::IsUsingRewardedVideo() const { return maxRewardedVideoScript && maxRewardedVideoScript->IsUsing; }

}  // namespace KestrelvaneMediation
