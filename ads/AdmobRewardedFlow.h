#pragma once
// The steps the two AdMob rewarded adapters (rewarded video, rewarded interstitial) share; each
// adapter passes its own ad slot, counter, callback list and texts. Main thread, except where a
// step hands a network callback over.

#include <charconv>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdmobAdapterSupport.h"
#include "ads/AdsPolicyLink.h"
#include "analytics/AnalyticsManager.h"
#include "host/clients/Services.h"
#include "host/clients/admob/AdMobClient.h"
#include "services/Print.h"
#include "services/SDKManager.h"

namespace KestrelvaneMediation {

struct AdmobRewardedTexts {
    host::clients::AdMobFormat format;
    const char* loadedText;         // the success log's last element
    const char* rewardErrorPrefix;  // the error event of a reward callback that throws
    bool logNotReady;               // a show that cannot happen is logged (rewarded video) or silent
    void (*revenue)(const AnalyticsManager::PaidAdValue&, const std::string&, const std::string&);
};

// A double as the shortest decimal text that reads back the same ("10", "2.5").
inline std::string DecimalText(double value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

using AdmobAdSlot = std::shared_ptr<host::clients::AdMobFullScreenAd>;

template <class T> void BindRewardedRevenue(T& a, host::clients::AdMobFullScreenAd& ad, const AdmobRewardedTexts& t) {
    ad.OnAdPaid = [revenue = t.revenue, unit = a.ADID, placement = a.placement](const host::clients::AdValue& value) {
        revenue(value, unit, placement);
    };
}

template <class T> void RewardedLoad(T& a, const AdmobRewardedTexts& t, typename MainThreadLifeline<T>::Handle handle) {
    if (!SDKManager::AdmobIsInitialized) return;
    a.Destroy();
    host::clients::Services::AdMob().Load(t.format, a.ADID, host::clients::AdMobRequest{},
                                          [handle](AdmobAdSlot ad, std::optional<host::clients::AdMobError> error) {
                                              handle.Enqueue([ad = std::move(ad), error = std::move(error)](T& self) { self.OnLoaded(ad, error); });
                                          });
}

inline void RewardedDestroy(AdmobAdSlot& slot) {
    if (!slot) return;
    slot->Destroy();
    slot.reset();
}

template <class T>
void RewardedOnLoaded(T& a, AdmobAdSlot& slot, int& retryAttempt, const AdmobRewardedTexts& t, typename MainThreadLifeline<T>::Handle handle,
                      AdmobAdSlot ad, const std::optional<host::clients::AdMobError>& error) {
    a.callbackreceived = true;
    if (!error && ad) {
        slot = std::move(ad);
        slot->OnAdFullScreenContentFailed = [handle](const host::clients::AdMobError& e) {
            handle.Enqueue([e](T& self) { self.OnOpenedFailed(e); });
        };
        slot->OnAdFullScreenContentClosed = [handle] { handle.Enqueue([](T& self) { self.OnClosed(); }); };
        BindRewardedRevenue(a, *slot, t);
        Print::Log({Print::servercallback, a.adName, t.loadedText});
    } else {
        ++retryAttempt;
        a.Invoke(&T::Load, AdmobRetryDelay(retryAttempt));
        const host::clients::AdMobError e = error.value_or(host::clients::AdMobError{});
        Print::Log({Print::servercallback, a.adName, " FailedToLoad event received with message", e.Message, "Response", e.ResponseInfo,
                    "Code", std::to_string(e.Code)});
    }
}

template <class T>
void RewardedShow(T& a, AdmobAdSlot& slot, std::vector<std::function<void()>>& callbacks, const AdmobRewardedTexts& t,
                  typename MainThreadLifeline<T>::Handle handle, const std::string& placement, std::function<void()> action) {
    if (!slot) return;
    AdsPolicyLink& policy = AdsPolicyLink::Current();
    const bool canShow = slot->CanShowAd();
    if (canShow && !policy.IsAdShowingNow()) {
        policy.SetAdShowing(true);
        a.placement = placement;
        Print::Log({Print::adcall, a.adName, BoolText(canShow)});
        callbacks.clear();
        callbacks.push_back(std::move(action));
        // Bound before the show: the network reads it on its thread when the impression is paid.
        BindRewardedRevenue(a, *slot, t);
        slot->Show(placement, [handle](const host::clients::AdMobReward& reward) {
            handle.Enqueue([reward](T& self) { self.OnRewarded(reward); });
        });
    } else if (t.logNotReady) {
        Print::Log({Print::adcall, a.adName, " is not ready"});
    }
}

template <class T> void RewardedOnClosed(T& a) {
    a.Load();
    Print::Log({Print::servercallback, a.adName, " Closed event received"});
    a.Invoke(&T::DisableAdsShowingBool, 1.0f);
}

template <class T> void RewardedOnOpenedFailed(T& a) {
    a.Load();
    Print::Log({Print::servercallback, a.adName, " Open Failed event received"});
    a.Invoke(&T::DisableAdsShowingBool, 1.0f);
}

template <class T> void RewardedOnRewarded(T& a, const host::clients::AdMobReward& reward) {
    Print::Log({Print::servercallback, a.adName, " Rewarded event received for ", DecimalText(reward.Amount), reward.Type});
    a.Invoke(&T::GiveReward, 0.5f);
    a.Invoke(&T::DisableAdsShowingBool, 1.0f);
}

// Runs every callback once and empties the list. The list is taken first, so a callback that
// shows another ad (and so refills the list) keeps its new callback for that ad.
inline void RewardedGiveReward(std::vector<std::function<void()>>& callbacks, const AdmobRewardedTexts& t) {
    std::vector<std::function<void()>> due;
    due.swap(callbacks);
    try {
        for (auto& callback : due)
            if (callback) callback();
    } catch (const std::exception& e) {
        AnalyticsManager::SendErrorsEvent(std::string(t.rewardErrorPrefix) + e.what());
    } catch (...) {
        AnalyticsManager::SendErrorsEvent(std::string(t.rewardErrorPrefix) + "unknown exception");
    }
}

}  // namespace KestrelvaneMediation
