#pragma once
// Adjust, as the services layer uses it: start-up, events, ad revenue, third-party sharing
// (consent), verified store purchases and the log level.

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace host::clients {

enum class AdjustEnvironment { Sandbox, Production };
enum class AdjustLogLevel { Verbose = 1, Debug = 2, Info = 3, Warn = 4, Error = 5, Assert = 6, Suppress = 7 };

const char* AdjustEnvironmentName(AdjustEnvironment environment);  // "sandbox", "production"
const char* AdjustLogLevelName(AdjustLogLevel level);              // "verbose", ..., "suppress"

struct AdjustConfig {
    std::string AppToken;  // secret: only ever shown masked
    AdjustEnvironment Environment = AdjustEnvironment::Sandbox;
    AdjustLogLevel LogLevel = AdjustLogLevel::Info;
};

struct AdjustEvent {
    std::string EventToken;
    std::optional<double> Revenue;
    std::string Currency;
    std::optional<std::string> ProductId;
    std::optional<std::string> PurchaseToken;   // Google Play
    std::optional<std::string> TransactionId;   // App Store
};

struct AdjustAdRevenue {
    std::string Source;  // "admob_sdk", "applovin_max_sdk"
    std::optional<double> Revenue;
    std::string Currency;
    std::optional<std::string> AdRevenueNetwork;
    std::optional<std::string> AdRevenueUnit;
    std::optional<std::string> AdRevenuePlacement;
};

struct AdjustGranularOption {
    std::string PartnerName, Key, Value;
};

struct AdjustThirdPartySharing {
    std::optional<bool> IsEnabled;  // none: sharing neither enabled nor disabled
    std::vector<AdjustGranularOption> GranularOptions;
};

struct AdjustPurchaseVerificationResult {
    std::string VerificationStatus;
    int Code = 0;
    std::string Message;
};

// Raised on the client's own thread.
using AdjustVerificationCallback = std::function<void(const AdjustPurchaseVerificationResult&)>;

class AdjustClient {
public:
    static constexpr const char* CLIENT = "adjust";

    virtual ~AdjustClient() = default;
    virtual void Start(const AdjustConfig& config) = 0;
    virtual void TrackEvent(const AdjustEvent& event) = 0;
    virtual void TrackAdRevenue(const AdjustAdRevenue& revenue) = 0;
    virtual void TrackThirdPartySharing(const AdjustThirdPartySharing& sharing) = 0;
    virtual void VerifyAndTrackPlayStorePurchase(const AdjustEvent& event, AdjustVerificationCallback callback) = 0;
    virtual void VerifyAndTrackAppStorePurchase(const AdjustEvent& event, AdjustVerificationCallback callback) = 0;
    virtual void SetLogLevel(AdjustLogLevel level) = 0;
};

struct AdjustCallArgs {
    // The application token masked.
    static nlohmann::json Start(const AdjustConfig& config);
    // {"token", and "revenue", "currency", "productId", "purchaseToken", "transactionId" when set}
    static nlohmann::json Event(const AdjustEvent& event);
    // {"source", "revenue", "currency", and "network", "unit", "placement" when set}
    static nlohmann::json AdRevenue(const AdjustAdRevenue& revenue);
    // {"enabled" when set, "granular": {"<partner>": {"<key>": "<value>", ...}}}
    static nlohmann::json ThirdPartySharing(const AdjustThirdPartySharing& sharing);
    static nlohmann::json LogLevel(AdjustLogLevel level);
};

}  // namespace host::clients
