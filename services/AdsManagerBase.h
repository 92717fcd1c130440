#pragma once
// What the services manager asks of the ads manager during start-up: the device rules, the two
// networks' start, the loading sequence, the first cool-down and the start-up ad. The ads
// manager derives from this, so the services manager can hold it as a scene reference.

#include "host/core/Component.h"

namespace KestrelvaneMediation {

class AdsManagerBase : public host::Component {
public:
    // The above-2-GB switch: while on, the mediation network is used only on devices with more
    // than 2048 MB of system memory. A scene setting of the ads manager (it lists the field).
    bool DeviceAbove2GB = true;

    // The device's system memory is above 1024 MB.
    bool IsDeviceValid() const;
    // The above-2-GB switch is off, or the system memory is above 2048 MB.
    bool IsDeviceAbove2GB() const;

    // Starts the direct network (the AdMob manager's InitializeAdmob).
    virtual void InitializeAdmob() = 0;
    // Starts the mediation network (the MAX manager's InitializeMaxMediation).
    virtual void InitializeMaxMediation() = 0;
    // The loading sequence of every format.
    virtual void StartLoadingAds() = 0;
    // Primes the interstitial cool-down at start-up.
    virtual void ResetTimerOnStartAdTime() = 0;
    // The start-up ad.
    virtual void ShowSplashAd(int sessionnumber, bool serverValue) = 0;
    // The mediation network's own verbose logging.
    virtual void SetMediationVerbose(bool value) = 0;
};

}  // namespace KestrelvaneMediation
