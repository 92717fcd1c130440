/*
 * Keeps one rewarded interstitial unit loaded by letting each outcome ask for the next load.
 * HookEvents subscribes the listeners and requests the first ad; a failed load schedules a delayed
 * Load, while a failed display or a dismissal calls Load at once. The listeners that touch the
 * component do so through the lifeline's Post, so its fields are changed in the posted step and
 * not in the network's callback. The subscription number links HookEvents to OnDestroy, which
 * gives it back.
 */
#include "ads/MaxRewardedInterstitialScript.h"

#include "ads/MaxRetry.h"
#include "host/clients/Services.h"
#include "host/core/ComponentRegistry.h"
#include "host/core/Log.h"

namespace KestrelvaneMediation {

HOST_REGISTER_COMPONENT(MaxRewardedInterstitialScript);

using host::clients::MaxAdInfo;
using host::clients::MaxClient;
using host::clients::MaxErrorCodeName;
using host::clients::MaxErrorInfo;
using host::clients::MaxFormat;
using host::clients::Services;

void MaxRewardedInterstitialScript::Fields(host::FieldVisitor& v) {
    v("ADID", ADID);
    v("IsUsing", IsUsing);
    v("adName", adName);
    v("rewardedInterstitialRetryAttempt", rewardedInterstitialRetryAttempt);
    v("_iscallbackreceived", _iscallbackreceived);
}

void MaxRewardedInterstitialScript::Operations(host::OperationVisitor& v) {
    v("HookEvents", std::function<void()>([this] { HookEvents(); }));
    v("Load", std::function<void()>([this] { Load(); }));
    v("Show", std::function<void()>([this] { Show(); }));
}

void MaxRewardedInterstitialScript::HookEvents() {
    MaxClient& client = Services::Max();
    // Zero means no subscription. Without this release a second HookEvents would leave two
    // listeners, and each failure would raise the counter twice and schedule two loads.
    if (subscription) client.Unsubscribe(subscription);
    host::clients::MaxListener l;
    using Self = MaxRewardedInterstitialScript;
    using Life = MainThreadLife<Self>;
    // The listeners hold the lifeline, not the adapter: an answer in flight may outlive it.
    const Life::Handle handle = life.Share();
    l.OnAdLoaded = [handle](const std::string&, const MaxAdInfo&) {
        Life::Post(handle, [](Self& self) {
            self._iscallbackreceived = true;
            host::Log::Info("Rewarded interstitial ad loaded");
            self.rewardedInterstitialRetryAttempt = 0;
        });
    };
    l.OnAdLoadFailed = [handle](const std::string&, const MaxErrorInfo& error) {
        // The error is copied into the posted step, because the reference belongs to the callback
        // and may be gone when the step runs.
        Life::Post(handle, [error](Self& self) {
            // A failure sets the flag too: it says that the network has answered, not that an ad
            // is available.
            self._iscallbackreceived = true;
            // Raised before the delay is worked out, so the first failure gives 1 << 1 = 2 seconds
            // and the third 8. From the sixth on the wait stays at 64 while the counter goes on
            // rising.
            ++self.rewardedInterstitialRetryAttempt;
            const float delay = MaxRetryDelaySeconds(self.rewardedInterstitialRetryAttempt);
            host::Log::Info("Rewarded interstitial ad failed to load with error code: " + MaxErrorCodeName(error.Code));
            self.Invoke(&Self::Load, delay);
        });
    };
    l.OnAdDisplayFailed = [handle](const std::string&, const MaxErrorInfo& error, const MaxAdInfo&) {
        Life::Post(handle, [error](Self& self) {
            host::Log::Info("Rewarded interstitial ad failed to display with error code: " + MaxErrorCodeName(error.Code));
            // Loads without back-off and leaves the retry counter alone, since this is not a load
            // failure.
            self.Load();
        });
    };
    l.OnAdHidden = [handle](const std::string&, const MaxAdInfo&) {
        Life::Post(handle, [](Self& self) {
            host::Log::Info("Rewarded interstitial ad dismissed");
            self.Load();
        });
    };
    l.OnAdDisplayed = [handle](const std::string&, const MaxAdInfo&) {
        Life::Post(handle, [](Self&) { host::Log::Info("Rewarded interstitial ad displayed"); });
    };
    l.OnAdClicked = [handle](const std::string&, const MaxAdInfo&) {
        Life::Post(handle, [](Self&) { host::Log::Info("Rewarded interstitial ad clicked"); });
    };
    l.OnAdReceivedReward = [handle](const std::string&, const host::clients::MaxReward&, const MaxAdInfo&) {
        Life::Post(handle, [](Self&) { host::Log::Info("Rewarded interstitial ad received reward"); });
    };
    // Only logged: this format's revenue is not reported.
    l.OnAdRevenuePaid = [](const std::string&, const MaxAdInfo&) { host::Log::Info("Rewarded interstitial ad revenue paid"); };
    subscription = client.Subscribe(MaxFormat::RewardedInterstitial, std::move(l));
    // Comes after Subscribe, so that the answer to this first load finds its listener in place.
    Load();
}

void MaxRewardedInterstitialScript::Load() { Services::Max().LoadAd(MaxFormat::RewardedInterstitial, ADID); }

bool MaxRewardedInterstitialScript::IsLoaded() const {
    return Services::Max().IsAdReady(MaxFormat::RewardedInterstitial, ADID);
}

void MaxRewardedInterstitialScript::Show() {
    // A call while no ad is ready is dropped; it neither waits for one nor requests a load.
    if (IsLoaded()) Services::Max().ShowAd(MaxFormat::RewardedInterstitial, ADID);
}

void MaxRewardedInterstitialScript::OnDestroy() {
    // The client is looked up with Find and tested for null, so teardown still works when the
    // client is no longer there.
    if (subscription)
        if (MaxClient* client = Services::Find<MaxClient>()) client->Unsubscribe(subscription);
    // Zeroed so that the same number is not released twice.
    subscription = 0;
}

}  // namespace KestrelvaneMediation
