/*
 * Turns Adjust values into the names and JSON arguments recorded for each call. Optional fields
 * are left out when unset, not written as null, so an absent value stays distinct from zero or
 * empty text.
 */
#include "host/clients/adjust/AdjustClient.h"

#include "host/clients/MaskSecret.h"

namespace host::clients {

const char* AdjustEnvironmentName(AdjustEnvironment environment) {
    return environment == AdjustEnvironment::Sandbox ? "sandbox" : "production";
}

const char* AdjustLogLevelName(AdjustLogLevel level) {
    switch (level) {
        case AdjustLogLevel::Verbose: return "verbose";
        case AdjustLogLevel::Debug: return "debug";
        case AdjustLogLevel::Info: return "info";
        case AdjustLogLevel::Warn: return "warn";
        case AdjustLogLevel::Error: return "error";
        case AdjustLogLevel::Assert: return "assert";
        case AdjustLogLevel::Suppress: return "suppress";
    }
    // Reached only by a value outside the enumeration, such as one cast from an integer.
    return "info";
}

nlohmann::json AdjustCallArgs::Start(const AdjustConfig& c) {
    return {{"appToken", MaskSecret(c.AppToken)},
            {"environment", AdjustEnvironmentName(c.Environment)},
            {"logLevel", AdjustLogLevelName(c.LogLevel)}};
}

nlohmann::json AdjustCallArgs::Event(const AdjustEvent& e) {
    nlohmann::json args = {{"token", e.EventToken}};
    // The currency is written only beside a revenue: "USD" without a revenue leaves no trace in
    // the arguments, while a revenue of 0 counts as set and is kept with its currency.
    if (e.Revenue) {
        args["revenue"] = *e.Revenue;
        args["currency"] = e.Currency;
    }
    if (e.ProductId) args["productId"] = *e.ProductId;
    if (e.PurchaseToken) args["purchaseToken"] = *e.PurchaseToken;
    if (e.TransactionId) args["transactionId"] = *e.TransactionId;
    return args;
}

nlohmann::json AdjustCallArgs::AdRevenue(const AdjustAdRevenue& r) {
    nlohmann::json args = {{"source", r.Source}};
    if (r.Revenue) {
        args["revenue"] = *r.Revenue;
        args["currency"] = r.Currency;
    }
    if (r.AdRevenueNetwork) args["network"] = *r.AdRevenueNetwork;
    if (r.AdRevenueUnit) args["unit"] = *r.AdRevenueUnit;
    if (r.AdRevenuePlacement) args["placement"] = *r.AdRevenuePlacement;
    return args;
}

nlohmann::json AdjustCallArgs::ThirdPartySharing(const AdjustThirdPartySharing& s) {
    // Starts as an object so that an empty option list gives {} and not null.
    nlohmann::json granular = nlohmann::json::object();
    // Indexing creates a partner's object on first use, so its options merge; a repeated key keeps
    // the last value: ("a", "k", "1") then ("a", "k", "2") gives {"a": {"k": "2"}}.
    for (const auto& o : s.GranularOptions) granular[o.PartnerName][o.Key] = o.Value;
    nlohmann::json args = {{"granular", std::move(granular)}};
    if (s.IsEnabled) args["enabled"] = *s.IsEnabled;
    return args;
}

nlohmann::json AdjustCallArgs::LogLevel(AdjustLogLevel level) {
    return {{"level", AdjustLogLevelName(level)}, {"value", static_cast<int>(level)}};
}

}  // namespace host::clients
