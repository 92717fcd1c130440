/*
 * Sends level progress, ad, error and purchase events to the GameAnalytics client, and prints that
 * client's settings for diagnosis. Each public call first passes the Ready gate, directly or
 * through Progression, and an event that arrives too early is dropped rather than queued. The
 * start, win and lose calls differ only in the status and the name prefix they give Progression.
 */
#include "analytics/GameAnalyticsEventScript.h"

#include "host/clients/Services.h"
#include "host/clients/gameanalytics/GameAnalyticsClient.h"
#include "services/Print.h"
#include "services/SDKManager.h"

namespace KestrelvaneMediation {

namespace {

using host::clients::GAAdAction;
using host::clients::GAAdType;
using host::clients::GAProgressionStatus;

// Read afresh on each call, so events begin to flow as soon as the flag is set, with nothing to
// notify here.
bool Ready() { return SDKManager::GameAnalyticsInitialization.load(); }
host::clients::GameAnalyticsClient& Client() { return host::clients::Services::GameAnalytics(); }

// Mission 7 in mode "Easy" with the prefix "Start_Level_" is sent as "Start_Level_7_Easy". The
// mode is appended as given, so an empty one leaves a trailing underscore.
void Progression(GAProgressionStatus status, const char* prefix, int MissionNumber, const std::string& mode) {
    if (!Ready()) return;
    Client().NewProgressionEvent(status, prefix + std::to_string(MissionNumber) + "_" + mode);
}

// The first entry of a settings list, when there is one and it is not empty.
const std::string* First(const std::vector<std::string>& list) {
    // The pointer refers into the list itself, so it is good only while that list lives unchanged.
    // Null stands for both a missing and an empty entry.
    return !list.empty() && !list.front().empty() ? &list.front() : nullptr;
}

}  // namespace

void GameAnalyticsEventScript::GameStartEvent() {
    if (Ready()) Client().NewDesignEvent("Game_Started");
}

void GameAnalyticsEventScript::MissionStart_Game_Analytic_calls(int MissionNumber, const std::string& mode) {
    Progression(GAProgressionStatus::Start, "Start_Level_", MissionNumber, mode);
}

void GameAnalyticsEventScript::MissionWin_Game_Analytic_calls(int MissionNumber, const std::string& mode) {
    Progression(GAProgressionStatus::Complete, "Win_Level_", MissionNumber, mode);
}

void GameAnalyticsEventScript::MissionLose_Game_Analytic_calls(int MissionNumber, const std::string& mode) {
    Progression(GAProgressionStatus::Fail, "Lose_Level_", MissionNumber, mode);
}

void GameAnalyticsEventScript::GAInterstitialEvent(AdsType adsType, const std::string& _placement) {
    if (!Ready()) return;
    // Any source other than Mediation is named "admob", so a new AdsType value would be counted
    // there too unless this choice is extended.
    Client().NewAdEvent(GAAdAction::Show, GAAdType::Interstitial, adsType == AdsType::Mediation ? "max" : "admob",
                        _placement);
}

void GameAnalyticsEventScript::GARewardedVideoEvent(const std::string& adsounrce, const std::string& type) {
    if (!Ready()) return;
    // Recorded as a received reward, not as a shown ad. The type text takes the argument position
    // that the interstitial event uses for its placement.
    Client().NewAdEvent(GAAdAction::RewardReceived, GAAdType::RewardedVideo, adsounrce, type);
}

void GameAnalyticsEventScript::GAErrorEvent(const std::string& error) {
    if (!Ready()) return;
    // The error text follows the prefix with no separator: "timeout" is sent as
    // "all_try_catch_errostimeout".
    Client().NewErrorEvent(host::clients::GAErrorSeverity::Critical, "all_try_catch_erros" + error);
}

void GameAnalyticsEventScript::IAPDesignEventsForGA(const std::string& currency, int amount,
                                                    const std::string& itemType, const std::string& itemId,
                                                    const std::string& cartType, const std::string& receipt,
                                                    const std::string& signature) {
    if (!Ready()) return;
    // The seven values are matched by position. Five of them in a row are texts, so swapping two
    // would still compile and send them under the wrong names.
    Client().NewBusinessEventGooglePlay({currency, amount, itemType, itemId, cartType, receipt, signature});
}

void GameAnalyticsEventScript::PrintGAConfigValues() {
    // With printing off, the settings are not even read.
    if (!Ready() || !Print::IsEnabled()) return;
    const auto& s = Client().Settings();
    auto line = [](const std::string& text) { Print::DisplayMessage({Print::sdk, text}); };
    // Looks at the first platform alone and needs an exact match; an empty list and another
    // platform give the same message.
    line(!s.Platforms.empty() && s.Platforms.front() == "Android"
             ? "GA Platform: " + s.Platforms.front()
             : std::string("GA Platform: Is either not set or have incorrect platform"));
    const std::string* organization = First(s.SelectedOrganization);
    line(organization ? "GA Organization: " + *organization : std::string("GA Organization: Is Not Set"));
    const std::string* studio = First(s.SelectedStudio);
    line(studio ? "GA Studio: " + *studio : std::string("GA Studio: Is Not Set"));
    const std::string* game = First(s.SelectedGame);
    line(game ? "GA GameName: " + *game : std::string("GA GameName: Is Not Set"));
    const std::string* build = First(s.Build);
    line(build ? "GA Version: " + *build : std::string("GA Version: -"));
}

}  // namespace KestrelvaneMediation
