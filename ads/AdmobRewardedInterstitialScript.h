#pragma once
// The AdMob rewarded interstitial adapter: as the rewarded video (see AdmobRewardedFlow.h), with
// its own texts and revenue route; a show that cannot happen returns without a word.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdmobAdapterSupport.h"
#include "host/clients/admob/AdMobClient.h"
#include "host/core/Component.h"

namespace KestrelvaneMediation {

class AdmobRewardedInterstitialScript : public host::Component {
    HOST_COMPONENT(AdmobRewardedInterstitialScript)
public:
    int rewardedInterstitialRetryAttempt = 0;
    std::string ADID;
    bool IsUsing = false;
    std::string placement;
    std::vector<std::function<void()>> RewardedIntersititialCallBack;
    std::string adName;
    std::shared_ptr<host::clients::AdMobFullScreenAd> rewardedInterstitialAd;
    bool callbackreceived = false;

    void Fields(host::FieldVisitor& v) override;

    void Load();
    void Destroy();
    void Show(const std::string& _placement, std::function<void()> _action);
    bool IsLoaded() const;
    void GiveReward();
    void DisableAdsShowingBool();

    // Network callbacks, run on the main thread once handed over.
    void OnLoaded(std::shared_ptr<host::clients::AdMobFullScreenAd> ad, const std::optional<host::clients::AdMobError>& error);
    void OnClosed();
    void OnOpenedFailed(const host::clients::AdMobError& error);
    void OnRewarded(const host::clients::AdMobReward& reward);

private:
    MainThreadLifeline<AdmobRewardedInterstitialScript> lifeline{this};
};

}  // namespace KestrelvaneMediation
