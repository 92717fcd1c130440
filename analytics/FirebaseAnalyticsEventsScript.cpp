#include "analytics/FirebaseAnalyticsEventsScript.h"

#include "host/clients/Services.h"
#include "host/clients/firebase/FirebaseAnalyticsClient.h"
#include "services/SDKManager.h"

namespace KestrelvaneMediation {

void FirebaseAnalyticsEventsScript::FirebaseLevelCompleteEvent(MissionOverValue value, std::int32_t currentLevel) {
    if (value != MissionOverValue::Win || !SDKManager::FirebaseInitialized.load()) return;
    host::clients::Services::Firebase().LogEvent("Level_Finished",
                                                 {{"Complete", static_cast<std::int64_t>(currentLevel)}});
}

void FirebaseAnalyticsEventsScript::FirebaseMonotizationEventForMAx(
    const std::optional<host::clients::MaxAdInfo>& adInfo) {
    if (!adInfo) return;
    host::clients::Services::Firebase().LogEvent("ad_impression", {
                                                                      {"ad_platform", std::string("AppLovin")},
                                                                      {"ad_source", adInfo->NetworkName},
                                                                      {"ad_unit_name", adInfo->AdUnitIdentifier},
                                                                      {"ad_format", adInfo->AdFormat},
                                                                      {"value", adInfo->Revenue},
                                                                      {"currency", std::string("USD")},
                                                                  });
}

}  // namespace KestrelvaneMediation
