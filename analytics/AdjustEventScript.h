#pragma once
// Adjust events: plain events by token, verified store purchases and the ad revenue records of
// both ad networks.

#include <optional>
#include <string>

#include "analytics/AdFormat.h"
#include "host/clients/adjust/AdjustClient.h"
#include "host/clients/admob/AdValue.h"
#include "host/clients/max/MaxAdInfo.h"

namespace KestrelvaneMediation {

class AdjustEventScript {
public:
    static void TrackAdjustEvents(const std::string& Tokken);
    static void TrackAdjustIAPEventsForAndroid(const std::string& iaptokken, double rev,
                                               const std::string& countryisocode, const std::string& productid,
                                               const std::string& purchasetokken);
    static void TrackAdjustIAPEventsForIOS(const std::string& iaptokken, double rev, const std::string& countryisocode,
                                           const std::string& productid, const std::string& transactionID);

    // Ad revenue; any thread (the networks' paid callbacks). Nothing without a value.
    static void AdjustPaidEventAdmob(const std::optional<host::clients::AdValue>& admobAd);
    static void AdjustPaidEventMediation(const std::optional<host::clients::MaxAdInfo>& maxAd, AdFormat format);

    // A third-party sharing record for the partner "google_dma" (eea, ad_personalization,
    // ad_user_data as "1" or "0"), with sharing itself neither enabled nor disabled.
    static void AdjustConsentEvent(bool isEurArea, bool is_personalized_ads);

    // The log line of a verification result (written only while logging is on).
    static std::string VerificationLine(const std::string& productId,
                                        const host::clients::AdjustPurchaseVerificationResult& result);
};

}  // namespace KestrelvaneMediation
