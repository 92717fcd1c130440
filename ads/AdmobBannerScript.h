#pragma once
// The AdMob simple banner adapter: one banner view at a time, loaded hidden; the ads policy
// shows and hides it, and each new fill or refresh hides it again until the policy shows it.

#include <memory>
#include <string>

#include "ads/AdmobAdapterSupport.h"
#include "ads/BannerSize.h"
#include "host/clients/admob/AdMobClient.h"
#include "host/core/Component.h"
#include "host/math/Math.h"

namespace KestrelvaneMediation {

class AdmobBannerScript : public host::Component {
    HOST_COMPONENT(AdmobBannerScript)
public:
    static inline bool SimpleBannerIsShowing = false;

    std::string ADID;
    bool IsUsing = false;
    std::string adName;
    std::shared_ptr<host::clients::AdMobBannerView> _bannerView;
    BannerSize _bannersize = BannerSize::Adaptive;
    bool UseSimpleBannerFixedPosition = false;  // kept for the scene; the ads policy passes its own
    int banneradposition = 0;
    host::clients::AdMobRequest _adrequest;
    int bannerRetryAttempt = 0;
    bool callbackreceived = false;

    void Fields(host::FieldVisitor& v) override;

    void Load();
    void Show(int adPosition, bool usefixedposition, host::Vector2 fixedposition);
    void Hide();
    void Destroy();
    bool IsLoaded() const { return _bannerView != nullptr; }

    // Network callbacks, run on the main thread once handed over.
    void OnBannerLoaded();
    void OnBannerLoadFailed(const host::clients::AdMobError& error);
    void HideOnLoadedCallback();
    void HideOnLoaded() { HideOnLoadedCallback(); }

private:
    MainThreadLifeline<AdmobBannerScript> lifeline{this};
};

}  // namespace KestrelvaneMediation
