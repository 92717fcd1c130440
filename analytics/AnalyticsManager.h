#pragma once
// The analytics router: one entry per kind of game event, fanned out to the analytics services
// in their own vocabulary. The game's events run on the main thread; the ad revenue routes run
// on the ad network's thread that reported the impression.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analytics/MissionOverValue.h"
#include "host/clients/admob/AdValue.h"
#include "host/clients/max/MaxAdInfo.h"

namespace KestrelvaneMediation {

class AnalyticsManager {
public:
    // True between a reported level start and its end; the level of that start.
    static inline bool LevelStartEventIsSent = false;
    static inline std::int32_t currentLevel = 0;

    // ---- stored consent switches (main thread) ----
    // "KestrelvaneISGDPRAPPLIES" (absent: false) and "KestrelvaneISPERSONALIZEDADS" (absent: true).
    static bool ISGDPRAPPLIES();
    static void SetISGDPRAPPLIES(bool value);
    static bool ISPERSONALIZEDADS();
    static void SetISPERSONALIZEDADS(bool value);
    static void SetConsentParameters(bool gdpr_region, bool personalized_ads);
    // Hands the stored switches to Firebase (once remote values are in), Adjust and MAX.
    static void ConsentCallBack();

    // ---- game events (main thread) ----
    static void GameStartEvent();
    static void SendLevelStart(std::int32_t levelno, const std::string& Mode);
    static void SendLevelEnd(MissionOverValue value, const std::string& Mode);
    static void ResetLevelEventValues();
    static void SendActions(const std::string& mode, const std::string& levelno, const std::vector<std::string>& actions);
    static void SendActions(const std::vector<std::string>& actions);
    // The error event through which every service reports a caught failure.
    static void SendErrorsEvent(const std::string& error);
    static void PrintGAConfigValues();
    static void TrackAdjustEvents(const std::string& Tokken);

    // ---- ad revenue, direct network (any thread) ----
    using PaidAdValue = std::optional<host::clients::AdValue>;
    static void AppOpenAdmobEvent(const PaidAdValue& args, const std::string& _id);
    static void BannerAdmobEvent(const PaidAdValue& args, const std::string& _id);
    static void SqaureBannerAdmobEvent(const PaidAdValue& args, const std::string& _id);
    static void InterstitialAdmobEvent(const PaidAdValue& args, const std::string& _id, const std::string& _placement);
    static void RewardedAdmobEvent(const PaidAdValue& args, const std::string& _id, const std::string& _placement);
    static void RewardedInterstitialAdmobEvent(const PaidAdValue& args, const std::string& _id,
                                               const std::string& _placement);

    // ---- ad revenue, mediation network (any thread) ----
    using PaidAdInfo = std::optional<host::clients::MaxAdInfo>;
    static void BannerMaxEvent(const PaidAdInfo& adInfo);
    static void MrecMaxEvent(const PaidAdInfo& adInfo);
    static void InterstitialMaxEvent(const PaidAdInfo& adInfo, const std::string& _placement);
    static void RewardedMaxEvent(const PaidAdInfo& adInfo, const std::string& _placement);
};

}  // namespace KestrelvaneMediation
