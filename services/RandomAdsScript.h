#pragma once
// The timed interstitial: every RANDOM_ADS_TIMER seconds of game time (remote "RandomsAdsTimer";
// -1 switches it off) a "loading" image for two seconds, then an interstitial through the
// facade that ignores and restarts the cool-down. Armed by the start-up's proceed check; off for
// good once ads are removed.

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace KestrelvaneMediation {

class SDKManager;

class RandomAdsScript : public host::Component {
    HOST_COMPONENT(RandomAdsScript)
public:
    static constexpr const char* PLACEMENT = "RandomAds";

    host::Ref<SDKManager> sDKManager;
    host::Ref<host::Object> LoadingImage;
    double ShowAdsAfter = 0;  // the period last armed
    double tempTime = 0;      // seconds left
    bool StartTimer = false;
    // Other code may set it to skip timed ads; a skipped ad re-arms the timer.
    static inline bool DontShowRandomAd = false;

    void Fields(host::FieldVisitor& v) override;
    void Start() override;
    void Update() override;
    void StartTimerFunction();

private:
    host::Routine ShowTimedAd();
    void ShowLoadingImage(bool shown);
};

}  // namespace KestrelvaneMediation
