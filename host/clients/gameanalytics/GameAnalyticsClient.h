#pragma once
// GameAnalytics, as the services layer uses it: start-up, design, progression, ad, error and
// business events, the subscription to the mediation network's impression data, and the
// settings the game was built with.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace host::clients {

enum class GAProgressionStatus { Undefined, Start, Complete, Fail };
enum class GAAdAction { Undefined, Clicked, Show, FailedShow, RewardReceived, Request, Loaded };
enum class GAAdType { Undefined, Video, RewardedVideo, Playable, Interstitial, OfferWall, Banner };
enum class GAErrorSeverity { Undefined, Debug, Info, Warning, Error, Critical };

const char* GAProgressionStatusName(GAProgressionStatus status);  // "start", "complete", "fail"
const char* GAAdActionName(GAAdAction action);                    // "show", "reward_received", ...
const char* GAAdTypeName(GAAdType type);                          // "interstitial", "rewarded_video", ...
const char* GAErrorSeverityName(GAErrorSeverity severity);        // "critical", ...

// The game's GameAnalytics settings: one entry per platform in each list, first platform first.
struct GameAnalyticsSettings {
    std::vector<std::string> Platforms;             // "Android", "iOS"
    std::vector<std::string> SelectedOrganization;  // organisation names
    std::vector<std::string> SelectedStudio;
    std::vector<std::string> SelectedGame;
    std::vector<std::string> Build;                 // build (version) texts
    std::vector<std::string> GameKey;               // secrets: only ever shown masked
    std::vector<std::string> SecretKey;
    bool InfoLogBuild = false;
    bool InfoLogEditor = false;
    bool VerboseLogBuild = false;
};

struct GABusinessEvent {
    std::string Currency;
    int Amount = 0;
    std::string ItemType, ItemId, CartType, Receipt, Signature;
};

class GameAnalyticsClient {
public:
    static constexpr const char* CLIENT = "gameanalytics";

    virtual ~GameAnalyticsClient() = default;
    virtual void Initialize() = 0;
    virtual void NewDesignEvent(const std::string& eventName) = 0;
    virtual void NewProgressionEvent(GAProgressionStatus status, const std::string& progression) = 0;
    virtual void NewAdEvent(GAAdAction action, GAAdType type, const std::string& adSdkName,
                            const std::string& adPlacement) = 0;
    virtual void NewErrorEvent(GAErrorSeverity severity, const std::string& message) = 0;
    virtual void NewBusinessEventGooglePlay(const GABusinessEvent& event) = 0;
    virtual void SubscribeMaxImpressions() = 0;
    // The client's own logging: info lines in builds and in the editor, verbose lines in builds.
    virtual void SetLogging(bool infoLogBuild, bool infoLogEditor, bool verboseLogBuild) = 0;
    virtual const GameAnalyticsSettings& Settings() const = 0;
};

struct GameAnalyticsCallArgs {
    // The settings with the keys masked.
    static nlohmann::json Initialize(const GameAnalyticsSettings& settings);
    static nlohmann::json Design(const std::string& eventName);
    static nlohmann::json Progression(GAProgressionStatus status, const std::string& progression);
    static nlohmann::json Ad(GAAdAction action, GAAdType type, const std::string& network, const std::string& placement);
    static nlohmann::json Error(GAErrorSeverity severity, const std::string& message);
    static nlohmann::json Business(const GABusinessEvent& event);
};

}  // namespace host::clients
