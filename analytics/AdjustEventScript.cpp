/*
 * Fills Adjust records from plain arguments and hands each one to the Adjust client, keeping no
 * state between calls. Store purchases go through a verify-and-track call whose result comes back
 * later and is only logged, as the line built by VerificationLine. Ad revenue from the two
 * networks ends in the same TrackAdRevenue call and is told apart by its Source text. Consent
 * travels as a third-party sharing record.
 */
#include "analytics/AdjustEventScript.h"

#include "analytics/AppmetricaAnalytics.h"
#include "host/clients/Services.h"
#include "services/Print.h"

namespace KestrelvaneMediation {

namespace {

// Takes the product id by value and moves it into the callback, which may run after the caller's
// string is gone.
host::clients::AdjustVerificationCallback LogResult(std::string productId) {
    // Raised on the Adjust client's thread; it only writes the line.
    return [productId = std::move(productId)](const host::clients::AdjustPurchaseVerificationResult& result) {
        // Logging is tested first, so the line is not even built while it is off.
        if (Print::IsEnabled()) Print::DisplayMessage({AdjustEventScript::VerificationLine(productId, result)});
    };
}

}  // namespace

void AdjustEventScript::TrackAdjustEvents(const std::string& Tokken) {
    host::clients::AdjustEvent event;
    event.EventToken = Tokken;
    host::clients::Services::Adjust().TrackEvent(event);
    Print::Log({Print::analytics, "TokkenID", Tokken});
}

void AdjustEventScript::TrackAdjustIAPEventsForAndroid(const std::string& iaptokken, double rev,
                                                       const std::string& countryisocode,
                                                       const std::string& productid,
                                                       const std::string& purchasetokken) {
    host::clients::AdjustEvent event;
    event.EventToken = iaptokken;
    event.Revenue = rev;
    // Despite its name, countryisocode fills the currency field: callers pass a code such as
    // "EUR", not a country such as "DE".
    event.Currency = countryisocode;
    event.ProductId = productid;
    event.PurchaseToken = purchasetokken;
    // This one call both verifies and tracks, so no separate TrackEvent follows.
    host::clients::Services::Adjust().VerifyAndTrackPlayStorePurchase(event, LogResult(productid));
}

void AdjustEventScript::TrackAdjustIAPEventsForIOS(const std::string& iaptokken, double rev,
                                                   const std::string& countryisocode, const std::string& productid,
                                                   const std::string& transactionID) {
    host::clients::AdjustEvent event;
    event.EventToken = iaptokken;
    event.Revenue = rev;
    event.Currency = countryisocode;
    // The App Store purchase is identified by its transaction id, where the Play Store one uses
    // the purchase token.
    event.TransactionId = transactionID;
    event.ProductId = productid;
    host::clients::Services::Adjust().VerifyAndTrackAppStorePurchase(event, LogResult(productid));
}

// For product "coins" with status "success", code 200 and message "ok", the text after the prefix
// is " ProductID => coins,  Adjust Verification status => success, Code => 200, Message => ok ".
std::string AdjustEventScript::VerificationLine(const std::string& productId,
                                                const host::clients::AdjustPurchaseVerificationResult& result) {
    return std::string(Print::onpaid) + " ProductID => " + productId + ",  Adjust Verification status => " +
           result.VerificationStatus + ", Code => " + std::to_string(result.Code) + ", Message => " + result.Message +
           " ";
}

void AdjustEventScript::AdjustPaidEventAdmob(const std::optional<host::clients::AdValue>& admobAd) {
    if (!admobAd) return;
    host::clients::AdjustAdRevenue revenue;
    revenue.Source = "admob_sdk";
    // The amount comes from the AppMetrica helper, so a change to that conversion also changes
    // what Adjust receives.
    revenue.Revenue = AppmetricaAnalytics::AdmobRevenue(*admobAd);
    revenue.Currency = "USD";
    host::clients::Services::Adjust().TrackAdRevenue(revenue);
}

void AdjustEventScript::AdjustPaidEventMediation(const std::optional<host::clients::MaxAdInfo>& maxAd,
                                                 AdFormat format) {
    if (!maxAd) return;
    host::clients::AdjustAdRevenue revenue;
    revenue.Source = "applovin_max_sdk";
    revenue.Revenue = maxAd->Revenue;
    // MAX states its revenue in US dollars, so the amount above is passed on unconverted.
    revenue.Currency = "USD";
    revenue.AdRevenueNetwork = maxAd->NetworkName;
    // A square banner with unit "abc" is reported as "SqaureBanner_abc"; changing the spelling in
    // AdFormatName would change the unit names in the reports.
    revenue.AdRevenueUnit = std::string(AdFormatName(format)) + "_" + maxAd->AdUnitIdentifier;
    host::clients::Services::Adjust().TrackAdRevenue(revenue);
}

void AdjustEventScript::AdjustConsentEvent(bool isEurArea, bool is_personalized_ads) {
    const char* personalised = is_personalized_ads ? "1" : "0";
    host::clients::AdjustThirdPartySharing sharing;
    // Each entry is partner, key and value. For a user in the area who declined personalised ads,
    // eea is "1" and the other two are "0"; both follow the single personalisation answer.
    sharing.GranularOptions = {{"google_dma", "eea", isEurArea ? "1" : "0"},
                               {"google_dma", "ad_personalization", personalised},
                               {"google_dma", "ad_user_data", personalised}};
    host::clients::Services::Adjust().TrackThirdPartySharing(sharing);
}

}  // namespace KestrelvaneMediation
