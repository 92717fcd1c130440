/*
 * Passes each call straight on to AppmetricaAnalytics, adding no checks, state or change of
 * thread, so that class's rules hold here too: custom events share its JSON buffer and belong on
 * the main thread, while a missing impression is dropped there, not here.
 */
#pragma once
// The AppMetrica events of the game and the ads, forwarded to AppmetricaAnalytics.

#include <optional>
#include <string>
#include <vector>

#include "analytics/AnalyticsType.h"
#include "analytics/AppmetricaAnalytics.h"

namespace KestrelvaneMediation {

class AppmetricaEventScript {
public:
    static void DesignEvent(AnalyticsType type, const std::vector<std::string>& data) {
        AppmetricaAnalytics::ReportCustomEvent(type, data);
    }
    static void AdmobAdEvent(const std::optional<host::clients::AdValue>& admobAd, AppmetricaAnalytics::AdFormat format,
                             const std::string& adUnit, const std::string& PlacementName = {}) {
        AppmetricaAnalytics::ReportRevenue_Admob(admobAd, format, adUnit, PlacementName);
    }
    static void MaxAdEvent(const std::optional<host::clients::MaxAdInfo>& maxAd, AppmetricaAnalytics::AdFormat format,
                           const std::string& PlacementName = {}) {
        AppmetricaAnalytics::ReportRevenue_Applovin(maxAd, format, PlacementName);
    }
};

}  // namespace KestrelvaneMediation
