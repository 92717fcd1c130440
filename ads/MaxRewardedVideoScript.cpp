/*
 * Adds the reward to the shared full-screen adapter. Show stores the caller's callback in
 * RewardedVideoCallBack, the network's reward answer leads to OnReward, and OnReward schedules
 * GiveReward, which runs what was stored. Paid impressions take the route returned by Revenue.
 */
#include "ads/MaxRewardedVideoScript.h"

#include <exception>

#include "analytics/AnalyticsManager.h"
#include "host/core/ComponentRegistry.h"
#include "services/Print.h"

namespace KestrelvaneMediation {

HOST_REGISTER_COMPONENT(MaxRewardedVideoScript);

void MaxRewardedVideoScript::Fields(host::FieldVisitor& v) {
    v("ADID", ADID);
    v("IsUsing", IsUsing);
    v("adName", adName);
    v("placement", placement);
    v("rewardedRetryAttempt", rewardedRetryAttempt);
    v("callbackreceived", callbackreceived);
}

void MaxRewardedVideoScript::Operations(host::OperationVisitor& v) {
    MaxFullscreenAdapter::Operations(v);
    v("GiveReward", std::function<void()>([this] { GiveReward(); }));
}

void MaxRewardedVideoScript::Show(const std::string& _placement, std::function<void()> _action) {
    // The step captures by reference, `_action` included, so ShowReady has to run it before Show
    // returns and must not keep it.
    ShowReady(_placement, {Print::adcall, adName, " is", "True"}, [&] {
        // A callback left over from a show that granted no reward must not be paid by this one.
        RewardedVideoCallBack.clear();
        RewardedVideoCallBack.push_back(std::move(_action));
    });
}

void MaxRewardedVideoScript::AddCallbacks(host::clients::MaxListener& l, const Life::Handle& self) {
    l.OnAdReceivedReward = [self](const std::string&, const host::clients::MaxReward&, const host::clients::MaxAdInfo&) {
        // The handle is typed for the base class; the downcast holds as long as it belongs to a
        // MaxRewardedVideoScript.
        Life::Post(self, [](MaxFullscreenAdapter& a) { static_cast<MaxRewardedVideoScript&>(a).OnReward(); });
    };
}

void MaxRewardedVideoScript::OnReward() {
    Print::Log({Print::servercallback, adName, " received reward"});
    // Due at 1.0 second, so it follows GiveReward, which is queued second but due at 0.5.
    Invoke(&MaxFullscreenAdapter::DisableAdsShowingBool, 1.0f);
    Invoke(&MaxRewardedVideoScript::GiveReward, 0.5f);
}

void MaxRewardedVideoScript::GiveReward() {
    // Taken out first: a callback may start another rewarded show, which fills the list anew.
    std::vector<std::function<void()>> callbacks = std::move(RewardedVideoCallBack);
    RewardedVideoCallBack.clear();
    // An exception from a caller's callback ends here as an error event and does not reach
    // whatever invoked GiveReward.
    try {
        for (auto& callback : callbacks)
            if (callback) callback();
    } catch (const std::exception& e) {
        AnalyticsManager::SendErrorsEvent(std::string("GiveReward_Max : ") + e.what());
    } catch (...) {
        AnalyticsManager::SendErrorsEvent("GiveReward_Max : unknown exception");
    }
}

MaxRewardedVideoScript::RevenueRoute MaxRewardedVideoScript::Revenue() const {
    return [](const host::clients::MaxAdInfo& adInfo, const std::string& placement) {
        AnalyticsManager::RewardedMaxEvent(adInfo, placement);
    };
}

}  // namespace KestrelvaneMediation
