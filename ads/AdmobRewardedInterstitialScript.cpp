/*
 * Adapts the rewarded interstitial format to the free functions of the rewarded flow, which the
 * rewarded video adapter calls as well. The methods lend that flow this component's ad pointer,
 * retry count, callback list and texts, so the state lives here while the steps live there. Show
 * passes the placement and reward action on without storing them itself, and GiveReward works on
 * the same callback list that Show hands over.
 */
#include "ads/AdmobRewardedInterstitialScript.h"

#include "ads/AdmobRewardedFlow.h"
#include "host/core/ComponentRegistry.h"
#include "host/core/Host.h"

namespace KestrelvaneMediation {

HOST_REGISTER_COMPONENT(AdmobRewardedInterstitialScript);

namespace {
const AdmobRewardedTexts TEXTS{host::clients::AdMobFormat::RewardedIntersititial, " Video Loaded event received",
                               "GiveRewardInterstitial_Admob : ", false, &AnalyticsManager::RewardedInterstitialAdmobEvent};
}

// Visits the configured values; the ad, the callbacks and the retry count are run-time state and
// stay out.
void AdmobRewardedInterstitialScript::Fields(host::FieldVisitor& v) {
    v("ADID", ADID);
    v("IsUsing", IsUsing);
    v("adName", adName);
}

void AdmobRewardedInterstitialScript::Load() { RewardedLoad(*this, TEXTS, lifeline.Share()); }
void AdmobRewardedInterstitialScript::Destroy() { RewardedDestroy(rewardedInterstitialAd); }
// The pointer test comes first, so with no ad held the answer is false and CanShowAd is not
// called.
bool AdmobRewardedInterstitialScript::IsLoaded() const { return rewardedInterstitialAd && rewardedInterstitialAd->CanShowAd(); }

void AdmobRewardedInterstitialScript::OnLoaded(std::shared_ptr<host::clients::AdMobFullScreenAd> ad,
                                        const std::optional<host::clients::AdMobError>& error) {
    RewardedOnLoaded(*this, rewardedInterstitialAd, rewardedInterstitialRetryAttempt, TEXTS, lifeline.Share(), std::move(ad), error);
}

void AdmobRewardedInterstitialScript::Show(const std::string& _placement, std::function<void()> _action) {
    RewardedShow(*this, rewardedInterstitialAd, RewardedIntersititialCallBack, TEXTS, lifeline.Share(), _placement, std::move(_action));
}

void AdmobRewardedInterstitialScript::OnClosed() { RewardedOnClosed(*this); }
void AdmobRewardedInterstitialScript::OnOpenedFailed(const host::clients::AdMobError&) { RewardedOnOpenedFailed(*this); }
void AdmobRewardedInterstitialScript::OnRewarded(const host::clients::AdMobReward& reward) { RewardedOnRewarded(*this, reward); }
void AdmobRewardedInterstitialScript::GiveReward() { RewardedGiveReward(RewardedIntersititialCallBack, TEXTS); }
void AdmobRewardedInterstitialScript::DisableAdsShowingBool() { AdsPolicyLink::Current().SetAdShowing(false); }

}  // namespace KestrelvaneMediation
