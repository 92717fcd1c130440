/*
 * Builds the JSON form of each analytics call from its arguments alone, using fixed lower-case
 * names for the consent types and statuses.
 */
#include "host/clients/firebase/FirebaseAnalyticsClient.h"

namespace host::clients {

const char* FirebaseConsentTypeName(FirebaseConsentType type) {
    switch (type) {
        case FirebaseConsentType::AnalyticsStorage: return "analytics_storage";
        case FirebaseConsentType::AdStorage: return "ad_storage";
        case FirebaseConsentType::AdUserData: return "ad_user_data";
        case FirebaseConsentType::AdPersonalization: return "ad_personalization";
    }
    // Reached only by a value outside the four enumerators.
    return "unknown";
}

const char* FirebaseConsentStatusName(FirebaseConsentStatus status) {
    return status == FirebaseConsentStatus::Granted ? "granted" : "denied";
}

nlohmann::json FirebaseCallArgs::LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters) {
    nlohmann::json params = nlohmann::json::array();
    for (const auto& p : parameters) {
        nlohmann::json value;
        // Assigns whichever alternative is held, so an integer stays an integer in the JSON and a
        // double stays a double.
        std::visit([&](const auto& v) { value = v; }, p.Value);
        // One single-key object per parameter keeps the order and any repeated names, which one
        // shared object would lose.
        params.push_back({{p.Name, std::move(value)}});
    }
    return {{"name", name}, {"params", std::move(params)}};
}

nlohmann::json FirebaseCallArgs::SetConsent(const FirebaseConsent& consent) {
    nlohmann::json args = nlohmann::json::object();
    // A type listed twice ends with its last status, since the later assignment overwrites the
    // key.
    for (const auto& [type, status] : consent) args[FirebaseConsentTypeName(type)] = FirebaseConsentStatusName(status);
    return args;
}

nlohmann::json FirebaseCallArgs::SetAnalyticsCollectionEnabled(bool enabled) { return {{"enabled", enabled}}; }

}  // namespace host::clients
