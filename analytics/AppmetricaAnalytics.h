#pragma once
// AppMetrica payloads: custom events (a path of texts sent as nested JSON objects) and the ad
// revenue records of both ad networks.

#include <optional>
#include <string>
#include <vector>

#include "analytics/AnalyticsType.h"
#include "host/clients/admob/AdValue.h"
#include "host/clients/appmetrica/AppMetricaClient.h"
#include "host/clients/max/MaxAdInfo.h"

namespace KestrelvaneMediation {

class AppmetricaAnalytics {
public:
    enum class AdFormat { Banner = 0, MREC = 1, Interstitial = 2, Rewarded = 3, AppOpen = 4, NativeAd = 5, RewardedInterstitial = 6 };

    // The AppMetrica event named after `type` with `data` as nested JSON objects; nothing for
    // an empty path. Main thread only (the JSON builder is shared).
    static void ReportCustomEvent(AnalyticsType type, const std::vector<std::string>& data);

    // a, b, c -> {"a":{"b":"c"}}; a -> "a"; nothing -> empty text. The texts are escaped as JSON
    // requires (a quote or a backslash in an error text must not break the payload).
    static std::string GetJsonFromParams(const std::vector<std::string>& data);

    static bool IsNullOrEmpty(const std::vector<std::string>& value) { return value.empty(); }
    static host::clients::AppMetricaAdType GetAdType(AdFormat format);
    // Only interstitials and rewarded ads report their placement.
    static bool isValidPlacementName(AdFormat format) {
        return format == AdFormat::Interstitial || format == AdFormat::Rewarded;
    }

    // Direct network: the micro amount in USD; ad network "Admob_Native". Nothing without a value.
    // Any thread (the network's paid callback).
    static void ReportRevenue_Admob(const std::optional<host::clients::AdValue>& admobAd, AdFormat format,
                                    const std::string& adUnit, const std::string& PlacementName = {});
    // Mediation network: its revenue, network name and ad unit. Nothing without ad information.
    static void ReportRevenue_Applovin(const std::optional<host::clients::MaxAdInfo>& maxAd, AdFormat format,
                                       const std::string& PlacementName = {});

    // The direct network's micro amount as reported: converted and divided in single precision,
    // then widened.
    static double AdmobRevenue(const host::clients::AdValue& value) {
        return static_cast<double>(static_cast<float>(value.Value) / 1000000.0f);
    }

private:
    static void AppendJsonString(const std::string& text);
    static inline std::string stringBuilder;  // reused by every build, main thread only
};

}  // namespace KestrelvaneMediation
