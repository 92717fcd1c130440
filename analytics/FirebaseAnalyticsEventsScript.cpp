/*
 * Sends the won level, the mediation network's impressions and the consent state to the Firebase
 * client. The three calls share no state of their own; the level event depends on a flag that
 * SDKManager holds, and the impression on its ad information being present.
 */
#include "analytics/FirebaseAnalyticsEventsScript.h"

#include "host/clients/Services.h"
#include "host/clients/firebase/FirebaseAnalyticsClient.h"
#include "services/SDKManager.h"

namespace KestrelvaneMediation {

void FirebaseAnalyticsEventsScript::FirebaseLevelCompleteEvent(MissionOverValue value, std::int32_t currentLevel) {
    // A loss returns without reading the flag. A win reported before the flag is set is dropped,
    // not kept for later.
    if (value != MissionOverValue::Win || !SDKManager::FirebaseInitialized.load()) return;
    host::clients::Services::Firebase().LogEvent("Level_Finished",
                                                 {{"Complete", static_cast<std::int64_t>(currentLevel)}});
}

void FirebaseAnalyticsEventsScript::FirebaseMonotizationEventForMAx(
    const std::optional<host::clients::MaxAdInfo>& adInfo) {
    // Must come before the payload is built, since its entries read through adInfo.
    if (!adInfo) return;
    // The revenue goes out as it came, with no conversion, beside a fixed currency of USD.
    host::clients::Services::Firebase().LogEvent("ad_impression", {
                                                                      {"ad_platform", std::string("AppLovin")},
                                                                      {"ad_source", adInfo->NetworkName},
                                                                      {"ad_unit_name", adInfo->AdUnitIdentifier},
                                                                      {"ad_format", adInfo->AdFormat},
                                                                      {"value", adInfo->Revenue},
                                                                      {"currency", std::string("USD")},
                                                                  });
}

void FirebaseAnalyticsEventsScript::SendFirebaseConsentDetail(bool ad_Personalization) {
    using host::clients::FirebaseConsentStatus;
    using host::clients::FirebaseConsentType;
    // One switch decides the four types together, so refusing personalised ads denies analytics
    // storage as well.
    const auto status = ad_Personalization ? FirebaseConsentStatus::Granted : FirebaseConsentStatus::Denied;
    const host::clients::FirebaseConsent consent = {{FirebaseConsentType::AnalyticsStorage, status},
                                                    {FirebaseConsentType::AdStorage, status},
                                                    {FirebaseConsentType::AdUserData, status},
                                                    {FirebaseConsentType::AdPersonalization, status}};
    host::clients::Services::Firebase().SetConsent(consent);
}

}  // namespace KestrelvaneMediation
