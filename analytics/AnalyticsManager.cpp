/*
 * Spreads game and ad events over the analytics services, so that callers need not know which
 * service takes what. Level events pass a gate made of two static values, currentLevel and
 * LevelStartEventIsSent: a start opens it, and an end reports the stored level and closes it. Paid
 * impressions go through MaxRevenue or AdmobRevenue, and the interstitial and rewarded formats add
 * a GameAnalytics event. Firebase is called only while SDKManager::FirebaseInitialized is set.
 */
#include "analytics/AnalyticsManager.h"

#include "analytics/AdjustEventScript.h"
#include "analytics/AnalyticsType.h"
#include "analytics/AppmetricaEventScript.h"
#include "analytics/FirebaseAnalyticsEventsScript.h"
#include "analytics/GameAnalyticsEventScript.h"
#include "host/core/Host.h"
#include "services/Print.h"
#include "services/SDKManager.h"

namespace KestrelvaneMediation {

// The gate is static and outlives a run. A level still open at the end would otherwise cause the
// first start of the next run to be dropped.
HOST_RESET_AT_RUN_END([] { AnalyticsManager::ResetLevelEventValues(); });

namespace {

using Format = AppmetricaAnalytics::AdFormat;

// Level 7 becomes "Level_7". Start and end both use this, so their events share the same path
// element.
std::string LevelName(std::int32_t level) { return "Level_" + std::to_string(level); }

// Says that the reports were handed over, not that a service accepted them.
void Sent(const char* text) { Print::Log({Print::onpaid, text}); }

// The same impression to Firebase (once remote values are in), Adjust and AppMetrica.
void MaxRevenue(const AnalyticsManager::PaidAdInfo& adInfo, AdFormat adjustFormat, Format appmetricaFormat,
                const std::string& placement) {
    // Read afresh for each impression: one paid before Firebase is ready goes to the other two
    // services and is not kept for later.
    if (SDKManager::FirebaseInitialized.load()) FirebaseAnalyticsEventsScript::FirebaseMonotizationEventForMAx(adInfo);
    AdjustEventScript::AdjustPaidEventMediation(adInfo, adjustFormat);
    AppmetricaEventScript::MaxAdEvent(adInfo, appmetricaFormat, placement);
}

// Serves the AdMob formats. Unlike MaxRevenue it makes no Firebase report, and the unit id comes
// from the caller as a separate argument.
void AdmobRevenue(const AnalyticsManager::PaidAdValue& args, Format format, const std::string& id,
                  const std::string& placement) {
    AdjustEventScript::AdjustPaidEventAdmob(args);
    AppmetricaEventScript::AdmobAdEvent(args, format, id, placement);
}

}  // namespace

void AnalyticsManager::GameStartEvent() { GameAnalyticsEventScript::GameStartEvent(); }

// After a start of level 3, a start of level 4 and a win, the services see level 3 started and
// level 3 completed; the start of level 4 leaves no trace.
void AnalyticsManager::SendLevelStart(std::int32_t levelno, const std::string& Mode) {
    if (LevelStartEventIsSent) return;  // a second start without an end is dropped
    // Stored because SendLevelEnd is given no level number and reports this one.
    currentLevel = levelno;
    AppmetricaEventScript::DesignEvent(AnalyticsType::GameData, {Mode, LevelName(currentLevel), "Start"});
    GameAnalyticsEventScript::MissionStart_Game_Analytic_calls(levelno, Mode);
    LevelStartEventIsSent = true;
    Print::Log({Print::analytics, "Level_Started", std::to_string(levelno), "Mode", Mode});
}

void AnalyticsManager::SendLevelEnd(MissionOverValue value, const std::string& Mode) {
    if (!LevelStartEventIsSent) return;  // an end without a start is dropped
    // Only lose counts as a failure. A value added to MissionOverValue would be reported as a
    // completion unless it gets a branch of its own.
    if (value == MissionOverValue::lose) {
        AppmetricaEventScript::DesignEvent(AnalyticsType::GameData, {Mode, LevelName(currentLevel), "Fail"});
        GameAnalyticsEventScript::MissionLose_Game_Analytic_calls(currentLevel, Mode);
    } else {
        AppmetricaEventScript::DesignEvent(AnalyticsType::GameData, {Mode, LevelName(currentLevel), "Complete"});
        GameAnalyticsEventScript::MissionWin_Game_Analytic_calls(currentLevel, Mode);
    }
    if (SDKManager::FirebaseInitialized.load())
        FirebaseAnalyticsEventsScript::FirebaseLevelCompleteEvent(value, currentLevel);
    // Cleared only after the last report, since the calls above still read currentLevel. Closing
    // the gate lets the next SendLevelStart through.
    currentLevel = 0;
    LevelStartEventIsSent = false;
    Print::Log({Print::analytics, "Level_Finished", MissionOverValueName(value), "Mode", Mode});
}

void AnalyticsManager::ResetLevelEventValues() {
    currentLevel = 0;
    LevelStartEventIsSent = false;
}

// Mode "Story", level "5" and actions "Shop", "Open" give the path Story, Level_5, Shop, Open. The
// level is the caller's text; neither currentLevel nor the gate is consulted, so this works
// outside a running level too.
void AnalyticsManager::SendActions(const std::string& mode, const std::string& levelno,
                                   const std::vector<std::string>& actions) {
    std::vector<std::string> path;
    // Two places more than the actions, for the mode and the level.
    path.reserve(actions.size() + 2);
    path.push_back(mode);
    path.push_back("Level_" + levelno);
    path.insert(path.end(), actions.begin(), actions.end());
    if (Print::IsEnabled())
        for (const auto& element : path) Print::DisplayMessage({Print::analytics, element});
    AppmetricaEventScript::DesignEvent(AnalyticsType::GameData, path);
}

// Sends the path exactly as given, with no mode or level in front.
void AnalyticsManager::SendActions(const std::vector<std::string>& actions) {
    if (Print::IsEnabled())
        for (const auto& element : actions) Print::DisplayMessage({Print::analytics, element});
    AppmetricaEventScript::DesignEvent(AnalyticsType::GameData, actions);
}

// GiveReward calls this from its catch blocks, so an exception thrown in here would escape from
// there.
void AnalyticsManager::SendErrorsEvent(const std::string& error) {
    GameAnalyticsEventScript::GAErrorEvent(error);
    // The first element is the name under which errors are grouped; correcting its spelling would
    // start a second group.
    AppmetricaEventScript::DesignEvent(AnalyticsType::Extras, {"all_try_catch_erros", error});
    Print::Log({Print::error, "All Try Catch Errors", "Mediation_Plugin_Error" + error});
}

void AnalyticsManager::PrintGAConfigValues() { GameAnalyticsEventScript::PrintGAConfigValues(); }

void AnalyticsManager::TrackAdjustEvents(const std::string& Tokken) { AdjustEventScript::TrackAdjustEvents(Tokken); }

void AnalyticsManager::AppOpenAdmobEvent(const PaidAdValue& args, const std::string& _id) {
    // This format has no placement, so an empty text is passed, as for the banners.
    AdmobRevenue(args, Format::AppOpen, _id, {});
    Sent("Admob AppOpen On Paid Event Sent");
}

void AnalyticsManager::BannerAdmobEvent(const PaidAdValue& args, const std::string& _id) {
    AdmobRevenue(args, Format::Banner, _id, {});
    Sent("Admob Banner On Paid Event Sent");
}

void AnalyticsManager::SqaureBannerAdmobEvent(const PaidAdValue& args, const std::string& _id) {
    AdmobRevenue(args, Format::MREC, _id, {});
    Sent("Admob Sqaure banner On Paid Event Sent");
}

void AnalyticsManager::InterstitialAdmobEvent(const PaidAdValue& args, const std::string& _id,
                                              const std::string& _placement) {
    AdmobRevenue(args, Format::Interstitial, _id, _placement);
    // The interstitial event names its source by AdsType, while the rewarded one takes a text,
    // "admob" or "max".
    GameAnalyticsEventScript::GAInterstitialEvent(AdsType::Admob, _placement);
    Sent("Admob Interstitial On Paid Event Sent");
}

void AnalyticsManager::RewardedAdmobEvent(const PaidAdValue& args, const std::string& _id, const std::string& _placement) {
    AdmobRevenue(args, Format::Rewarded, _id, _placement);
    GameAnalyticsEventScript::GARewardedVideoEvent("admob", _placement);
    Sent("Admob Rewarded Video On Paid Event Sent");
}

void AnalyticsManager::RewardedInterstitialAdmobEvent(const PaidAdValue& args, const std::string& _id,
                                                      const std::string& _placement) {
    // AppMetrica receives this as a format of its own, but the GameAnalytics call below is the one
    // used for rewarded video, so the two are counted together there.
    AdmobRevenue(args, Format::RewardedInterstitial, _id, _placement);
    GameAnalyticsEventScript::GARewardedVideoEvent("admob", _placement);
    Sent("Admob Rewarded Interstitial On Paid Event Sent");
}

void AnalyticsManager::BannerMaxEvent(const PaidAdInfo& adInfo) {
    MaxRevenue(adInfo, AdFormat::Banner, Format::Banner, {});
    Sent("Max Banner On Paid Event Sent");
}

void AnalyticsManager::MrecMaxEvent(const PaidAdInfo& adInfo) {
    // The two enums name this format differently: SqaureBanner goes into Adjust's unit text and
    // MREC to AppMetrica. Each caller has to pass a matching pair.
    MaxRevenue(adInfo, AdFormat::SqaureBanner, Format::MREC, {});
    Sent("Max Sqaure Banner On Paid Event Sent");
}

void AnalyticsManager::InterstitialMaxEvent(const PaidAdInfo& adInfo, const std::string& _placement) {
    MaxRevenue(adInfo, AdFormat::Interstitial, Format::Interstitial, _placement);
    GameAnalyticsEventScript::GAInterstitialEvent(AdsType::Mediation, _placement);
    Sent("Max Interstitial On Paid Event Sent");
}

// Reached through the route that MaxRewardedVideoScript::Revenue returns. The placement goes to
// both AppMetrica and GameAnalytics, so the two can be compared by it.
void AnalyticsManager::RewardedMaxEvent(const PaidAdInfo& adInfo, const std::string& _placement) {
    MaxRevenue(adInfo, AdFormat::Rewarded, Format::Rewarded, _placement);
    GameAnalyticsEventScript::GARewardedVideoEvent("max", _placement);
    Sent("Max Rewarded On Paid Event Sent");
}

}  // namespace KestrelvaneMediation
