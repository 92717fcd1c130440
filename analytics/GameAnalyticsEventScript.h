#pragma once
// GameAnalytics events of the game and the ads. Each does nothing until the GameAnalytics client
// was started (SDKManager::GameAnalyticsInitialization).

#include <string>

#include "analytics/AdsType.h"

namespace KestrelvaneMediation {

class GameAnalyticsEventScript {
public:
    static void GameStartEvent();
    static void MissionStart_Game_Analytic_calls(int MissionNumber, const std::string& mode);
    static void MissionWin_Game_Analytic_calls(int MissionNumber, const std::string& mode);
    static void MissionLose_Game_Analytic_calls(int MissionNumber, const std::string& mode);
    // Any thread (the ad networks' paid callbacks).
    static void GAInterstitialEvent(AdsType adsType, const std::string& _placement);
    static void GARewardedVideoEvent(const std::string& adsounrce, const std::string& type);
    static void GAErrorEvent(const std::string& error);
    static void IAPDesignEventsForGA(const std::string& currency, int amount, const std::string& itemType,
                                     const std::string& itemId, const std::string& cartType,
                                     const std::string& receipt, const std::string& signature);
    static void PrintGAConfigValues();
};

}  // namespace KestrelvaneMediation
