/*
 * Fills in the rewarded video side of the shared rewarded flow: it supplies the format, texts and
 * analytics route, and owns the ad, callback list and retry count that the flow works on. Load,
 * OnLoaded and Show hand over a share of the lifeline, while the closing, failure and reward
 * handlers pass just the component on.
 */
#include "ads/AdmobRewardedVideoScript.h"

#include "ads/AdmobRewardedFlow.h"
#include "host/core/ComponentRegistry.h"
#include "host/core/Host.h"

namespace KestrelvaneMediation {

HOST_REGISTER_COMPONENT(AdmobRewardedVideoScript);

namespace {
const AdmobRewardedTexts TEXTS{host::clients::AdMobFormat::Rewarded, " Loaded event received", "GiveReward_Admob : ", true,
                               &AnalyticsManager::RewardedAdmobEvent};
}

void AdmobRewardedVideoScript::Fields(host::FieldVisitor& v) {
    v("ADID", ADID);
    v("IsUsing", IsUsing);
    v("adName", adName);
}

void AdmobRewardedVideoScript::Load() { RewardedLoad(*this, TEXTS, lifeline.Share()); }
void AdmobRewardedVideoScript::Destroy() { RewardedDestroy(rewardBasedVideo); }
bool AdmobRewardedVideoScript::IsLoaded() const { return rewardBasedVideo && rewardBasedVideo->CanShowAd(); }

void AdmobRewardedVideoScript::OnLoaded(std::shared_ptr<host::clients::AdMobFullScreenAd> ad,
                                        const std::optional<host::clients::AdMobError>& error) {
    // The ad is moved on, so the parameter must not be used after this call; rewardBasedVideo is
    // the slot that IsLoaded tests.
    RewardedOnLoaded(*this, rewardBasedVideo, rewardedRetryAttempt, TEXTS, lifeline.Share(), std::move(ad), error);
}

void AdmobRewardedVideoScript::Show(const std::string& _placement, std::function<void()> _action) {
    RewardedShow(*this, rewardBasedVideo, RewardedVideoCallBack, TEXTS, lifeline.Share(), _placement, std::move(_action));
}

void AdmobRewardedVideoScript::OnClosed() { RewardedOnClosed(*this); }
void AdmobRewardedVideoScript::OnOpenedFailed(const host::clients::AdMobError&) { RewardedOnOpenedFailed(*this); }
void AdmobRewardedVideoScript::OnRewarded(const host::clients::AdMobReward& reward) { RewardedOnRewarded(*this, reward); }
void AdmobRewardedVideoScript::GiveReward() { RewardedGiveReward(RewardedVideoCallBack, TEXTS); }
// Goes through the policy link, which AdsManager binds in Awake and unbinds in OnDestroy.
void AdmobRewardedVideoScript::DisableAdsShowingBool() { AdsPolicyLink::Current().SetAdShowing(false); }

}  // namespace KestrelvaneMediation
