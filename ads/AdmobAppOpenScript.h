#pragma once
// The AdMob app-open adapter. A loaded ad is good for 4 hours; after that it no longer shows,
// and only a close or an open failure starts a new load.

#include <memory>
#include <optional>
#include <string>

#include "ads/AdmobAdapterSupport.h"
#include "host/clients/admob/AdMobClient.h"
#include "host/core/Component.h"
#include "host/core/DateTime.h"

namespace KestrelvaneMediation {

class AdmobAppOpenScript : public host::Component {
    HOST_COMPONENT(AdmobAppOpenScript)
public:
    static constexpr double AD_LIFETIME_HOURS = 4;

    std::string ADID;
    bool IsUsing = false;
    std::string adName;
    std::shared_ptr<host::clients::AdMobFullScreenAd> request_appOpenAd;
    int appopenRetryAttempt = 0;
    host::DateTime::Clock::time_point loadTime{};  // UTC

    void Fields(host::FieldVisitor& v) override;

    void Load();
    void Destroy();
    void Show();
    bool IsLoaded() const { return request_appOpenAd != nullptr; }
    // An ad object exists and it loaded less than 4 hours ago.
    bool IsAdAvailable() const;
    void DisableAdsShowingBool();

    // Network callbacks, run on the main thread once handed over.
    void OnLoaded(std::shared_ptr<host::clients::AdMobFullScreenAd> ad, const std::optional<host::clients::AdMobError>& error);
    void OnClosed();
    void OnOpenedFailed(const host::clients::AdMobError& error);

private:
    MainThreadLifeline<AdmobAppOpenScript> lifeline{this};
};

}  // namespace KestrelvaneMediation
