#pragma once
// The AdMob rewarded video adapter: loads, shows with the caller's reward callback, grants the
// reward on the main thread after the network reports it, reloads after each close or failure.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdmobAdapterSupport.h"
#include "host/clients/admob/AdMobClient.h"
#include "host/core/Component.h"

namespace KestrelvaneMediation {

class AdmobRewardedVideoScript : public host::Component {
    HOST_COMPONENT(AdmobRewardedVideoScript)
public:
    int rewardedRetryAttempt = 0;
    std::shared_ptr<host::clients::AdMobFullScreenAd> rewardBasedVideo;
    std::vector<std::function<void()>> RewardedVideoCallBack;
    std::string placement;
    std::string ADID;
    bool IsUsing = false;
    std::string adName;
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
    MainThreadLifeline<AdmobRewardedVideoScript> lifeline{this};
};

}  // namespace KestrelvaneMediation
