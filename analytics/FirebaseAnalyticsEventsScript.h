#pragma once
// The Firebase Analytics events: the won level and the mediation network's impressions.

#include <cstdint>
#include <optional>

#include "analytics/MissionOverValue.h"
#include "host/clients/max/MaxAdInfo.h"

namespace KestrelvaneMediation {

class FirebaseAnalyticsEventsScript {
public:
    // "Level_Finished" with "Complete" = the level, for a win once remote values were applied.
    static void FirebaseLevelCompleteEvent(MissionOverValue value, std::int32_t currentLevel);
    // "ad_impression" with the impression's platform, source, unit, format, value and currency.
    // Any thread (the network's paid callback); nothing without ad information.
    static void FirebaseMonotizationEventForMAx(const std::optional<host::clients::MaxAdInfo>& adInfo);
    // The consent state: analytics storage, ad storage, ad user data and ad personalization all
    // granted when personalised ads are allowed, all denied otherwise.
    static void SendFirebaseConsentDetail(bool ad_Personalization);
};

}  // namespace KestrelvaneMediation
