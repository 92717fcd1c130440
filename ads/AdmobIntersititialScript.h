#pragma once
// The AdMob interstitial adapter; a second instance serves the start-up ("splash") interstitial
// with its own unit, switch and name. Owns the loaded ad object, its retry counter and its
// callbacks. Main thread, except the network's callbacks (see the .cpp).

#include <memory>
#include <optional>
#include <string>

#include "ads/AdmobAdapterSupport.h"
#include "host/clients/admob/AdMobClient.h"
#include "host/core/Component.h"

namespace KestrelvaneMediation {

class AdmobIntersititialScript : public host::Component {
    HOST_COMPONENT(AdmobIntersititialScript)
public:
    std::string ADID;
    bool IsUsing = false;
    std::string adName;
    std::string placement;  // of the last show, reported with that ad's revenue
    std::shared_ptr<host::clients::AdMobFullScreenAd> interstitial;
    host::clients::AdMobRequest request_Inter;
    int interstitialRetryAttempt = 0;
    bool callbackreceived = false;

    void Fields(host::FieldVisitor& v) override;

    void Load();
    void Destroy();
    void Show(const std::string& _placement);
    bool IsLoaded() const;
    void DisableAdsShowingBool();

private:
    // The load's answer, handed over from the network's thread.
    void OnLoaded(std::shared_ptr<host::clients::AdMobFullScreenAd> ad, const std::optional<host::clients::AdMobError>& error);
    void OnClosed();
    void OnOpenedFailed(const host::clients::AdMobError& error);

    MainThreadLifeline<AdmobIntersititialScript> lifeline{this};
};

}  // namespace KestrelvaneMediation
