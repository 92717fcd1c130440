#pragma once
// AppMetrica, as the services layer uses it: custom events with a JSON text, ad revenue, and
// sending the buffered events now.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace host::clients {

enum class AppMetricaAdType { Native, Banner, Rewarded, Interstitial, Mrec, AppOpen, Other };

const char* AppMetricaAdTypeName(AppMetricaAdType type);  // "native", "banner", ..., "mrec", "app_open", "other"

struct AppMetricaAdRevenue {
    double AdRevenue = 0;
    std::string Currency;
    std::optional<AppMetricaAdType> AdType;
    std::optional<std::string> AdNetwork;
    std::optional<std::string> AdUnitId;
    std::optional<std::string> AdUnitName;
    std::optional<std::string> AdPlacementId;
    std::optional<std::string> AdPlacementName;
    std::optional<std::string> Precision;
};

class AppMetricaClient {
public:
    static constexpr const char* CLIENT = "appmetrica";

    virtual ~AppMetricaClient() = default;
    virtual void ReportEvent(const std::string& name, const std::string& json) = 0;
    virtual void ReportAdRevenue(const AppMetricaAdRevenue& revenue) = 0;
    virtual void SendEventsBuffer() = 0;
};

struct AppMetricaCallArgs {
    // {"name", "json"}: the parameters exactly as the text given.
    static nlohmann::json ReportEvent(const std::string& name, const std::string& json);
    // {"revenue", "currency", "adType", "adNetwork", "adUnitId", ...}: each optional field only
    // when it is set.
    static nlohmann::json ReportAdRevenue(const AppMetricaAdRevenue& revenue);
};

}  // namespace host::clients
