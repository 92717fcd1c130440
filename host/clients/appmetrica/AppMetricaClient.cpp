/*
 * Turns AppMetrica calls into the JSON arguments kept in their records. The builders hold no state
 * and depend only on their parameters, so they can run later than the call they describe.
 */
#include "host/clients/appmetrica/AppMetricaClient.h"

namespace host::clients {

const char* AppMetricaAdTypeName(AppMetricaAdType type) {
    switch (type) {
        case AppMetricaAdType::Native: return "native";
        case AppMetricaAdType::Banner: return "banner";
        case AppMetricaAdType::Rewarded: return "rewarded";
        case AppMetricaAdType::Interstitial: return "interstitial";
        case AppMetricaAdType::Mrec: return "mrec";
        case AppMetricaAdType::AppOpen: return "app_open";
        case AppMetricaAdType::Other: return "other";
    }
    return "other";
}

// The event's JSON stays a plain string and is not parsed, so malformed text is kept as well.
nlohmann::json AppMetricaCallArgs::ReportEvent(const std::string& name, const std::string& json) {
    return {{"name", name}, {"json", json}};
}

// An unset field leaves its key out, while one set to an empty string is written as "", so the two
// can be told apart in a record.
nlohmann::json AppMetricaCallArgs::ReportAdRevenue(const AppMetricaAdRevenue& r) {
    nlohmann::json args = {{"revenue", r.AdRevenue}, {"currency", r.Currency}};
    if (r.AdType) args["adType"] = AppMetricaAdTypeName(*r.AdType);
    if (r.AdNetwork) args["adNetwork"] = *r.AdNetwork;
    if (r.AdUnitId) args["adUnitId"] = *r.AdUnitId;
    if (r.AdUnitName) args["adUnitName"] = *r.AdUnitName;
    if (r.AdPlacementId) args["adPlacementId"] = *r.AdPlacementId;
    if (r.AdPlacementName) args["adPlacementName"] = *r.AdPlacementName;
    if (r.Precision) args["precision"] = *r.Precision;
    return args;
}

}  // namespace host::clients
