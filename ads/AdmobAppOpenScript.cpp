/*
 * Loads, shows and replaces one app-open ad at a time. The answer to Load reaches OnLoaded on the
 * main thread, which either keeps the ad and binds its events or schedules another Load with
 * back-off. Show raises the ad-showing flag, and a close or an open failure drops the ad, releases
 * the flag a second later and loads the next one. That flag lives in AdsPolicyLink and is shared
 * with the interstitial adapter and the rewarded flow, so each raise needs a release.
 */
#include "ads/AdmobAppOpenScript.h"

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

HOST_REGISTER_COMPONENT(AdmobAppOpenScript);

void AdmobAppOpenScript::Fields(host::FieldVisitor& v) {
    v("ADID", ADID);
    v("IsUsing", IsUsing);
    v("adName", adName);
}

void AdmobAppOpenScript::Load() {
    if (!SDKManager::AdmobIsInitialized) return;
    Destroy();
    auto handle = lifeline.Share();
    host::clients::Services::AdMob().Load(host::clients::AdMobFormat::AppOpen, ADID, host::clients::AdMobRequest{},
                                          [handle](std::shared_ptr<AdMobFullScreenAd> ad, std::optional<AdMobError> error) {
                                              // The ad and error are moved into the queued work,
                                              // because the network's callback has returned by the
                                              // time the main thread runs it.
                                              handle.Enqueue([ad = std::move(ad), error = std::move(error)](AdmobAppOpenScript& self) {
                                                  self.OnLoaded(ad, error);
                                              });
                                          });
}

void AdmobAppOpenScript::OnLoaded(std::shared_ptr<AdMobFullScreenAd> ad, const std::optional<AdMobError>& error) {
    // An answer with neither an error nor an ad is treated as a failure as well.
    if (!error && ad) {
        request_appOpenAd = std::move(ad);
        auto handle = lifeline.Share();
        request_appOpenAd->OnAdFullScreenContentClosed = [handle] { handle.Enqueue([](AdmobAppOpenScript& self) { self.OnClosed(); }); };
        request_appOpenAd->OnAdFullScreenContentFailed = [handle](const AdMobError& e) {
            handle.Enqueue([e](AdmobAppOpenScript& self) { self.OnOpenedFailed(e); });
        };
        // Runs without a hand-over to the main thread, so it carries a copy of ADID and reads
        // nothing from the component.
        request_appOpenAd->OnAdPaid = [unit = ADID](const host::clients::AdValue& value) { AnalyticsManager::AppOpenAdmobEvent(value, unit); };
        Print::Log({Print::servercallback, adName + " Loaded"});
        loadTime = host::DateTime::UtcNow();
    } else {
        // Raised before the delay is worked out: counts of 1, 2 and 3 wait 2, 4 and 8 seconds.
        ++appopenRetryAttempt;
        Invoke(&AdmobAppOpenScript::Load, AdmobRetryDelay(appopenRetryAttempt));
        Print::Log({Print::servercallback, adName + " Is Not Loaded", "Error", error.value_or(AdMobError{}).Message});
    }
}

void AdmobAppOpenScript::Destroy() {
    if (!request_appOpenAd) return;
    request_appOpenAd->Destroy();
    request_appOpenAd.reset();
}

bool AdmobAppOpenScript::IsAdAvailable() const {
    // The limit is strict: after 3.9 hours the ad can still be shown, at exactly 4 it cannot.
    return request_appOpenAd && host::HoursBetween(loadTime, host::DateTime::UtcNow()) < AD_LIFETIME_HOURS;
}

void AdmobAppOpenScript::Show() {
    AdsPolicyLink& policy = AdsPolicyLink::Current();
    const bool available = IsAdAvailable();
    if (available && !policy.IsAdShowingNow()) {
        Print::Log({Print::adcall, adName + " shown"});
        // Raised before the network is called, so another format that checks the flag holds back
        // from here on.
        policy.SetAdShowing(true);
        try {
            request_appOpenAd->Show(std::string());
        } catch (const std::exception& e) {
            // The flag stays set, as no close will come for an ad that never opened: released
            // after the usual second so that later ads are not blocked for good.
            AnalyticsManager::SendErrorsEvent(std::string("Error On ShowOpenAd: ") + e.what());
            Invoke(&AdmobAppOpenScript::DisableAdsShowingBool, 1.0f);
        }
    } else {
        // Both values are logged because either can be the reason: the ad is missing or too old,
        // or another ad is showing.
        Print::Log({Print::adcall, adName + " not available", "IsAdAvailable", BoolText(available), "isShowingAd",
                    BoolText(policy.IsAdShowingNow())});
    }
}

void AdmobAppOpenScript::OnClosed() {
    request_appOpenAd.reset();  // used up; forgotten, not destroyed
    Invoke(&AdmobAppOpenScript::DisableAdsShowingBool, 1.0f);
    Load();
}

void AdmobAppOpenScript::OnOpenedFailed(const AdMobError& error) {
    Print::Log({Print::servercallback, adName + " Failed To Open", error.Message});
    // Forgotten before Load, whose Destroy then finds nothing to destroy.
    request_appOpenAd.reset();
    Invoke(&AdmobAppOpenScript::DisableAdsShowingBool, 1.0f);
    Load();
}

void AdmobAppOpenScript::DisableAdsShowingBool() { AdsPolicyLink::Current().SetAdShowing(false); }

}  // namespace KestrelvaneMediation
