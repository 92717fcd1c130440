/*
 * Gives the GameAnalytics enums their text names and turns the arguments of calls into JSON
 * objects. The Name functions feed the call builders, so a status, action, type or severity is
 * written as a word and not as a number. Nothing here keeps state: a result depends on its
 * arguments alone.
 */
#include "host/clients/gameanalytics/GameAnalyticsClient.h"

#include "host/clients/MaskSecret.h"

namespace host::clients {

// Undefined breaks out to the last return, and a value outside the enum ends there as well. With
// no default label, compilers can warn when a new enumerator has no case. The other Name functions
// follow the same pattern, and the returned literals need no freeing.
const char* GAProgressionStatusName(GAProgressionStatus status) {
    switch (status) {
        case GAProgressionStatus::Start: return "start";
        case GAProgressionStatus::Complete: return "complete";
        case GAProgressionStatus::Fail: return "fail";
        case GAProgressionStatus::Undefined: break;
    }
    return "undefined";
}

const char* GAAdActionName(GAAdAction action) {
    switch (action) {
        case GAAdAction::Clicked: return "clicked";
        case GAAdAction::Show: return "show";
        case GAAdAction::FailedShow: return "failed_show";
        case GAAdAction::RewardReceived: return "reward_received";
        case GAAdAction::Request: return "request";
        case GAAdAction::Loaded: return "loaded";
        case GAAdAction::Undefined: break;
    }
    return "undefined";
}

const char* GAAdTypeName(GAAdType type) {
    switch (type) {
        case GAAdType::Video: return "video";
        case GAAdType::RewardedVideo: return "rewarded_video";
        case GAAdType::Playable: return "playable";
        case GAAdType::Interstitial: return "interstitial";
        case GAAdType::OfferWall: return "offer_wall";
        case GAAdType::Banner: return "banner";
        case GAAdType::Undefined: break;
    }
    return "undefined";
}

const char* GAErrorSeverityName(GAErrorSeverity severity) {
    switch (severity) {
        case GAErrorSeverity::Debug: return "debug";
        case GAErrorSeverity::Info: return "info";
        case GAErrorSeverity::Warning: return "warning";
        case GAErrorSeverity::Error: return "error";
        case GAErrorSeverity::Critical: return "critical";
        case GAErrorSeverity::Undefined: break;
    }
    return "undefined";
}

nlohmann::json GameAnalyticsCallArgs::Initialize(const GameAnalyticsSettings& s) {
    // Masks key by key in list order, so entry n still belongs to platform n. Starting from
    // array() makes an empty list give [] instead of null.
    auto masked = [](const std::vector<std::string>& keys) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& k : keys) out.push_back(MaskSecret(k));
        return out;
    };
    // nlohmann/json makes an object of a list of pairs that each begin with a string. The three
    // logging flags of the settings are left out.
    return {{"platforms", s.Platforms},   {"organization", s.SelectedOrganization},
            {"studio", s.SelectedStudio}, {"game", s.SelectedGame},
            {"build", s.Build},           {"gameKey", masked(s.GameKey)},
            {"secretKey", masked(s.SecretKey)}};
}

nlohmann::json GameAnalyticsCallArgs::Design(const std::string& eventName) { return {{"event", eventName}}; }

nlohmann::json GameAnalyticsCallArgs::Progression(GAProgressionStatus status, const std::string& progression) {
    return {{"status", GAProgressionStatusName(status)}, {"progression", progression}};
}

nlohmann::json GameAnalyticsCallArgs::Ad(GAAdAction action, GAAdType type, const std::string& network,
                                         const std::string& placement) {
    return {{"action", GAAdActionName(action)}, {"type", GAAdTypeName(type)}, {"network", network},
            {"placement", placement}};
}

nlohmann::json GameAnalyticsCallArgs::Error(GAErrorSeverity severity, const std::string& message) {
    return {{"severity", GAErrorSeverityName(severity)}, {"message", message}};
}

nlohmann::json GameAnalyticsCallArgs::Business(const GABusinessEvent& e) {
    // Amount goes in as the integer given, without scaling for the currency; unset texts appear as
    // empty strings and are not dropped.
    return {{"currency", e.Currency}, {"amount", e.Amount},   {"itemType", e.ItemType}, {"itemId", e.ItemId},
            {"cartType", e.CartType}, {"receipt", e.Receipt}, {"signature", e.Signature}};
}

}  // namespace host::clients
