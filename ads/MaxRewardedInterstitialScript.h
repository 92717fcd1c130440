#pragma once
// The mediation network's rewarded interstitial. Nothing in the services starts it: it stays
// idle unless the scene wires its HookEvents operation to something. Its lines go to the host
// log whatever the services' logging switch says.

#include <string>

#include "ads/MainThreadLife.h"
#include "host/clients/max/MaxClient.h"
#include "host/core/Component.h"

namespace KestrelvaneMediation {

class MaxRewardedInterstitialScript : public host::Component {
    HOST_COMPONENT(MaxRewardedInterstitialScript)
public:
    std::string ADID;
    bool IsUsing = false;
    std::string adName;
    int rewardedInterstitialRetryAttempt = 0;

    bool IsCallBackReceived() const { return _iscallbackreceived; }

    // Subscribes the callbacks, then loads.
    void HookEvents();
    // Loads the unit, ready network or not.
    void Load();
    // Shows the unit when it is ready; IsAdShowing is left alone.
    void Show();
    bool IsLoaded() const;

    void Fields(host::FieldVisitor& v) override;
    void Operations(host::OperationVisitor& v) override;
    void OnDestroy() override;

private:
    bool _iscallbackreceived = false;
    int subscription = 0;
    MainThreadLife<MaxRewardedInterstitialScript> life{this};
};

}  // namespace KestrelvaneMediation
