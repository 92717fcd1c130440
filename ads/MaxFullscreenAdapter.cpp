/*
 * Runs a full-screen unit in a cycle: load, show through ShowReady, then load again once the ad
 * closes or fails to display. HookCallBacks must run before the first Load, because the retry
 * after a failed load starts from the network's answer. ShowReady raises the policy's showing flag
 * and a delayed call lowers it, so an ads policy must be bound at both moments.
 */
#include "ads/MaxFullscreenAdapter.h"

#include "ads/AdsPolicyLink.h"
#include "ads/MaxRetry.h"
#include "host/clients/Services.h"
#include "services/Print.h"
#include "services/SDKManager.h"

namespace KestrelvaneMediation {

using host::clients::MaxClient;
using host::clients::Services;

MaxFullscreenAdapter::MaxFullscreenAdapter(host::clients::MaxFormat f, std::string defaultUnit)
    : ADID(std::move(defaultUnit)), format(f) {}

void MaxFullscreenAdapter::Load() {
    // A call before the network is ready is dropped, not queued; the caller has to ask again.
    if (!SDKManager::MaxMediationIsInitialized) return;
    Services::Max().LoadAd(format, ADID);
}

bool MaxFullscreenAdapter::IsLoaded() const { return Services::Max().IsAdReady(format, ADID); }

void MaxFullscreenAdapter::HookCallBacks() {
    MaxClient& client = Services::Max();
    if (subscription) client.Unsubscribe(subscription);
    host::clients::MaxListener l;
    // The network's thread only packs the answer and queues it for the main thread.
    const Life::Handle self = life.Share();
    l.OnAdLoaded = [self](const std::string&, const host::clients::MaxAdInfo&) {
        Life::Post(self, [](MaxFullscreenAdapter& a) { a.OnLoaded(); });
    };
    l.OnAdLoadFailed = [self](const std::string&, const host::clients::MaxErrorInfo& error) {
        Life::Post(self, [error](MaxFullscreenAdapter& a) { a.OnFailed(error); });
    };
    l.OnAdDisplayFailed = [self](const std::string&, const host::clients::MaxErrorInfo& error, const host::clients::MaxAdInfo&) {
        Life::Post(self, [error](MaxFullscreenAdapter& a) { a.OnFailedToDisplay(error); });
    };
    l.OnAdHidden = [self](const std::string&, const host::clients::MaxAdInfo&) {
        Life::Post(self, [](MaxFullscreenAdapter& a) { a.OnDismissed(); });
    };
    // Revenue is reported at once, from the network's thread.
    l.OnAdRevenuePaid = [route = Revenue(), placementNow = paidPlacement](const std::string&, const host::clients::MaxAdInfo& adInfo) {
        route(adInfo, placementNow->Get());
    };
    // The format's own callbacks must be in the listener before Subscribe takes it by move.
    AddCallbacks(l, self);
    subscription = client.Subscribe(format, std::move(l));
}

void MaxFullscreenAdapter::OnDestroy() {
    // No new answer comes; one already on its way finds the lifeline cut.
    if (subscription)
        if (MaxClient* client = Services::Find<MaxClient>()) client->Unsubscribe(subscription);
    subscription = 0;
}

void MaxFullscreenAdapter::Operations(host::OperationVisitor& v) {
    v("Load", std::function<void()>([this] { Load(); }));
    v("HookCallBacks", std::function<void()>([this] { HookCallBacks(); }));
    v("DisableAdsShowingBool", std::function<void()>([this] { DisableAdsShowingBool(); }));
}

void MaxFullscreenAdapter::DisableAdsShowingBool() { AdsPolicyLink::Current().SetAdShowing(false); }

bool MaxFullscreenAdapter::ShowReady(const std::string& _placement, const std::vector<std::string>& log,
                                     const std::function<void()>& beforeShow) {
    if (!IsLoaded()) return false;
    if (Print::IsEnabled()) Print::DisplayMessage(log);
    placement = _placement;
    // The paid callback reads this copy on the network's thread. It is written before ShowAd;
    // written after, an impression could be reported under the previous show's placement.
    paidPlacement->Set(_placement);
    AdsPolicyLink::Current().SetAdShowing(true);
    if (beforeShow) beforeShow();
    // The network gets no placement: the revenue reports carry it.
    Services::Max().ShowAd(format, ADID);
    return true;
}

void MaxFullscreenAdapter::OnLoaded() {
    callbackreceived = true;
    Print::Log({Print::servercallback, adName, " loaded"});
    // A success ends the run of failures, so the next failure starts the back-off again from
    // attempt 1.
    RetryAttempt() = 0;
}

void MaxFullscreenAdapter::OnFailed(const host::clients::MaxErrorInfo& error) {
    callbackreceived = true;
    // Counted before the delay is worked out: the first failure after a success asks for the delay
    // of attempt 1, the second for that of attempt 2.
    ++RetryAttempt();
    const float delay = MaxRetryDelaySeconds(RetryAttempt());
    Print::Log({Print::servercallback, adName, " failed to load with error code", host::clients::MaxErrorCodeName(error.Code)});
    Invoke(&MaxFullscreenAdapter::Load, delay);
}

void MaxFullscreenAdapter::OnFailedToDisplay(const host::clients::MaxErrorInfo& error) {
    Print::Log({Print::servercallback, adName, DisplayFailedText(), host::clients::MaxErrorCodeName(error.Code)});
    // ShowReady had already raised the flag although no ad opened; without this call the gates
    // would go on refusing full-screen ads.
    Invoke(&MaxFullscreenAdapter::DisableAdsShowingBool, 1.0f);
    Load();
}

void MaxFullscreenAdapter::OnDismissed() {
    Print::Log({Print::servercallback, adName, " dismissed"});
    Load();
    Invoke(&MaxFullscreenAdapter::DisableAdsShowingBool, 1.0f);
}

void MaxFullscreenAdapter::PaidPlacement::Set(const std::string& value) {
    std::lock_guard lock(mutex);
    text = value;
}

std::string MaxFullscreenAdapter::PaidPlacement::Get() const {
    // Returns a copy made under the lock, so the caller keeps no reference to text that a new show
    // may overwrite.
    std::lock_guard lock(mutex);
    return text;
}

}  // namespace KestrelvaneMediation
