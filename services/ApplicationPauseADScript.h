#pragma once
// Ads when the user comes back to the application: a rewarded ad with a notice panel before it
// and a thank-you panel after its reward (from the second session, with its own cool-down), or
// else the mediation network's interstitial, the start-up interstitial or the app-open ad.

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace KestrelvaneMediation {

class SDKManager;
class AdsManager;

class ApplicationPauseADScript : public host::Component {
    HOST_COMPONENT(ApplicationPauseADScript)
public:
    host::Ref<SDKManager> sDKManager;
    host::Ref<host::Object> BeforeRIPanel;
    host::Ref<host::Object> AfterRIPanel;
    double RITimer = 0;  // seconds before a resume-time rewarded ad may be offered again
    bool CanShowRI = false;

    void Fields(host::FieldVisitor& v) override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    bool CanShowRewardedInterstitial() const;
    void ShowRewardedInterstitial();
    void RIReward();
    void ResetAdTimer();

private:
    AdsManager* Ads() const;
    host::Routine ThankYou();
    static void SetShown(const host::Ref<host::Object>& panel, bool shown);
};

}  // namespace KestrelvaneMediation
