#pragma once
// The AdMob square (medium rectangle) banner adapter: as the simple banner, with its own view,
// showing flag and texts.

#include <memory>
#include <string>

#include "ads/AdmobAdapterSupport.h"
#include "host/clients/admob/AdMobClient.h"
#include "host/core/Component.h"
#include "host/math/Math.h"

namespace KestrelvaneMediation {

class AdmobSqaureBannerScript : public host::Component {
    HOST_COMPONENT(AdmobSqaureBannerScript)
public:
    static inline bool SqaureBannerIsShowing = false;

    std::string ADID;
    bool IsUsing = false;
    std::string adName;
    std::shared_ptr<host::clients::AdMobBannerView> sqaurebannerView;
    int sqaurebanneradposition = 0;
    host::clients::AdMobRequest request_Banner2;
    int sqaurebannerRetryAttempt = 0;
    bool callbackreceived = false;

    void Fields(host::FieldVisitor& v) override;

    void Load();
    void Show(int adPosition, bool usefixedposition, host::Vector2 fixedposition);
    void Hide();
    void Detroy();
    void Destroy() { Detroy(); }
    bool IsLoaded() const { return sqaurebannerView != nullptr; }

    // Network callbacks, run on the main thread once handed over.
    void OnBannerLoaded();
    void OnBannerLoadFailed(const host::clients::AdMobError& error);
    void HideOnLoadedCallBack();
    void HideOnLoaded() { HideOnLoadedCallBack(); }

private:
    MainThreadLifeline<AdmobSqaureBannerScript> lifeline{this};
};

}  // namespace KestrelvaneMediation
