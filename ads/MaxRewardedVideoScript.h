#pragma once
// The mediation network's rewarded video. The caller's reward callback runs half a second of
// game time after the network grants the reward.

#include <functional>
#include <vector>

#include "ads/MaxFullscreenAdapter.h"

namespace KestrelvaneMediation {

class MaxRewardedVideoScript : public MaxFullscreenAdapter {
    HOST_COMPONENT(MaxRewardedVideoScript)
public:
    static constexpr const char* DEFAULT_AD_UNIT = "8d24a6c0e1f7b935";

    std::vector<std::function<void()>> RewardedVideoCallBack;
    int rewardedRetryAttempt = 0;

    MaxRewardedVideoScript() : MaxFullscreenAdapter(host::clients::MaxFormat::Rewarded, DEFAULT_AD_UNIT) {}

    // Shows when ready; `_action` replaces whatever callback was waiting.
    void Show(const std::string& _placement, std::function<void()> _action);
    // Runs every waiting callback, then empties the list; a throwing callback is reported.
    void GiveReward();

    void Fields(host::FieldVisitor& v) override;
    void Operations(host::OperationVisitor& v) override;

protected:
    int& RetryAttempt() override { return rewardedRetryAttempt; }
    const char* DisplayFailedText() const override { return " failed to display with error code"; }
    RevenueRoute Revenue() const override;
    void AddCallbacks(host::clients::MaxListener& l, const Life::Handle& self) override;

private:
    void OnReward();
};

}  // namespace KestrelvaneMediation
