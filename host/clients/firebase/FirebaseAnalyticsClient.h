#pragma once
// Firebase Analytics, as the services layer uses it: events with parameters, the consent state
// and the collection switch.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace host::clients {

struct FirebaseParameter {
    std::string Name;
    std::variant<std::int64_t, double, std::string> Value;
};

enum class FirebaseConsentType { AnalyticsStorage, AdStorage, AdUserData, AdPersonalization };
enum class FirebaseConsentStatus { Granted, Denied };
// Entries in the order they were added.
using FirebaseConsent = std::vector<std::pair<FirebaseConsentType, FirebaseConsentStatus>>;

const char* FirebaseConsentTypeName(FirebaseConsentType type);      // "analytics_storage", ...
const char* FirebaseConsentStatusName(FirebaseConsentStatus status);  // "granted", "denied"

class FirebaseAnalyticsClient {
public:
    static constexpr const char* CLIENT = "firebase";

    virtual ~FirebaseAnalyticsClient() = default;
    virtual void LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters) = 0;
    virtual void SetConsent(const FirebaseConsent& consent) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
};

// The recorded form of each call: the trace's `args` and the event store's arguments.
struct FirebaseCallArgs {
    // {"name", "params": [{"<name>": value}, ...]} with the parameters in the order given.
    static nlohmann::json LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters);
    // {"analytics_storage": "granted", ...}
    static nlohmann::json SetConsent(const FirebaseConsent& consent);
    static nlohmann::json SetAnalyticsCollectionEnabled(bool enabled);
};

}  // namespace host::clients
