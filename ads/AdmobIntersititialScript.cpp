/*
 * Loads and shows one interstitial at a time. The answer to Load reaches OnLoaded on the main
 * thread, which keeps the ad or schedules another load with back-off. Show raises the ad-showing
 * flag, and a close or an open failure loads the next ad and releases the flag a second later.
 * Each instance has its own ad and counter, but the flag in AdsPolicyLink is shared, so the splash
 * instance and the regular one do not show over each other.
 */
#include "ads/AdmobIntersititialScript.h"

#include "ads/AdsPolicyLink.h"
#include "analytics/AnalyticsManager.h"
#include "host/clients/Services.h"
#include "services/Print.h"
#include "services/SDKManager.h"
#include "host/core/ComponentRegistry.h"
#include "host/core/Host.h"

namespace KestrelvaneMediation {

using host::clients::AdMobError;
using host::clients::AdMobFullScreenAd;

HOST_REGISTER_COMPONENT(AdmobIntersititialScript);

void AdmobIntersititialScript::Fields(host::FieldVisitor& v) {
    v("ADID", ADID);
    v("IsUsing", IsUsing);
    v("adName", adName);
}

void AdmobIntersititialScript::Load() {
    if (!SDKManager::AdmobIsInitialized) return;
    // After a close or an open failure this is also what destroys the used ad, since those
    // handlers leave it in the slot.
    Destroy();
    request_Inter = {};
    auto handle = lifeline.Share();
    host::clients::Services::AdMob().Load(host::clients::AdMobFormat::Interstitial, ADID, request_Inter,
                                          [handle](std::shared_ptr<AdMobFullScreenAd> ad, std::optional<AdMobError> error) {
                                              handle.Enqueue([ad = std::move(ad), error = std::move(error)](AdmobIntersititialScript& self) {
                                                  self.OnLoaded(ad, error);
                                              });
                                          });
}

void AdmobIntersititialScript::OnLoaded(std::shared_ptr<AdMobFullScreenAd> ad, const std::optional<AdMobError>& error) {
    // Set before the outcome is looked at, so a failed load counts as an answer too.
    callbackreceived = true;
    if (!error && ad) {
        interstitial = std::move(ad);
        auto handle = lifeline.Share();
        // The ad's events hold a lifeline handle, so one that arrives after the adapter is gone
        // does nothing.
        interstitial->OnAdFullScreenContentClosed = [handle] { handle.Enqueue([](AdmobIntersititialScript& self) { self.OnClosed(); }); };
        interstitial->OnAdFullScreenContentFailed = [handle](const AdMobError& e) {
            handle.Enqueue([e](AdmobIntersititialScript& self) { self.OnOpenedFailed(e); });
        };
        // The paid event is bound again at each show with that show's placement.
        interstitial->OnAdPaid = [unit = ADID](const host::clients::AdValue& value) {
            AnalyticsManager::InterstitialAdmobEvent(value, unit, std::string());
        };
        Print::Log({Print::servercallback, adName, " Loaded event received"});
    } else {
        ++interstitialRetryAttempt;
        // The fourth failure waits 2^4 = 16 seconds; from the sixth on the wait stays at 64.
        Invoke(&AdmobIntersititialScript::Load, AdmobRetryDelay(interstitialRetryAttempt));
        // With neither an ad nor an error there is nothing to report, so a default error fills the
        // log line.
        const AdMobError e = error.value_or(AdMobError{});
        Print::Log({Print::servercallback, adName, " Failed To Load", e.Message, "Response", e.ResponseInfo, "Code", std::to_string(e.Code)});
    }
}

void AdmobIntersititialScript::Destroy() {
    if (!interstitial) return;
    interstitial->Destroy();
    interstitial.reset();
}

void AdmobIntersititialScript::Show(const std::string& _placement) {
    if (!interstitial) return;
    AdsPolicyLink& policy = AdsPolicyLink::Current();
    // A held ad is not always one that can be shown, so the ad itself is asked as well.
    const bool canShow = interstitial->CanShowAd();
    if (canShow && !policy.IsAdShowingNow()) {
        policy.SetAdShowing(true);
        // The callback below gets its own copy, so it never reads this member from the network's
        // thread while a later show changes it.
        placement = _placement;
        // Set before the show: the network reads it on its thread when the impression is paid.
        interstitial->OnAdPaid = [unit = ADID, placement = placement](const host::clients::AdValue& value) {
            AnalyticsManager::InterstitialAdmobEvent(value, unit, placement);
        };
        Print::Log({Print::adcall, adName, BoolText(canShow)});
        interstitial->Show(placement);
    } else {
        Print::Log({Print::adcall, adName, " is not ready"});
    }
}

void AdmobIntersititialScript::OnClosed() {
    // Adapters that check the flag, this one included, hold back for one more second, while the
    // next load starts at once.
    Invoke(&AdmobIntersititialScript::DisableAdsShowingBool, 1.0f);
    Load();
}

void AdmobIntersititialScript::OnOpenedFailed(const AdMobError& error) {
    Print::Log({Print::servercallback, adName, " Failed To Opened event received", error.Message, "Code", std::to_string(error.Code)});
    // An ad that failed to open also raised the flag in Show; without this release, later ads
    // would stay blocked.
    Invoke(&AdmobIntersititialScript::DisableAdsShowingBool, 1.0f);
    Load();
}

// An ad that is held but cannot be shown counts as not loaded.
bool AdmobIntersititialScript::IsLoaded() const { return interstitial && interstitial->CanShowAd(); }

void AdmobIntersititialScript::DisableAdsShowingBool() { AdsPolicyLink::Current().SetAdShowing(false); }

}  // namespace KestrelvaneMediation
