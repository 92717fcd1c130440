#pragma once
// The one entry through which the game reaches the services: it starts them, tells the game
// when they are ready, carries the four remotely configured settings the game reads, and
// forwards ad requests, analytics events and link openings to the parts that do the work.
// The game uses its single instance, CustomAdsScript::Instance, and tests it before use.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/BannerPosition.h"
#include "ads/BannerType.h"
#include "ads/InterstitialType.h"
#include "host/core/Component.h"
#include "host/core/Ref.h"
#include "host/clients/firebase/RemoteConfigClient.h"
#include "host/core/TextAsset.h"

namespace KestrelvaneMediation {

class SDKManager;
class AdsManager;

class CustomAdsScript : public host::Component {
    HOST_COMPONENT(CustomAdsScript)
public:
    // The newest facade; kept across scene loads with its object.
    static inline host::Ref<CustomAdsScript> Instance;

    host::Ref<SDKManager> sDKManager;
    // Remote "DirectInGame"; nothing reads it.
    bool DIRECT_IN_GAME = false;
    // Remote "LevelOrderFile": the level-order text, or none; read once by the boot sequence.
    std::shared_ptr<host::TextAsset> LEVEL_ORDERS_FILE;
    // Remote "RateUsLevel": the level index at which the review prompt is asked for.
    std::int32_t RateUsLevel = 5;
    // Remote "ShowLevelCompleteScreen": after a win, the win screen (true) or the next level.
    bool ShowLevelCompleteScreen = true;

    void Fields(host::FieldVisitor& v) override;
    void Awake() override;

    // ---- start-up and configuration ----
    // Registers the four defaults, listens for the fetched values, starts the services manager.
    void StartMediationPlugin();
    // True once every service step has run and the start-up ad step is over. The same
    // predicate on every call.
    static const std::function<bool()>& IsPluginInitialized();
    void AddServerValues();
    void OnServerFetchedValues();
    host::clients::ConfigValue GetKey(const std::string& Key);

    // ---- ads (through the services manager's ads manager) ----
    void ShowBanner(BannerType bannerType, BannerPosition bannerPosition, BannerPosition mrecPosition);
    void ShowIntersitial(const std::string& placement, InterstitialType type, bool WithTimer, bool ResetTimer);
    bool IsInterstitialLoaded();
    void ShowRewardedVideo(const std::string& EventTextToSend, std::function<void()> RewardCallBack);
    bool IsRewardedVideoLoaded();
    // Stores "RemoveAds" = 1 and takes both banners down; once only.
    void RemoveAds();
    bool IsAdsRemoved();

    // ---- analytics ----
    static void GameStartEvent();
    static void SendLevel_Start(std::int32_t levelno, const std::string& LevelType);
    static void SendLevel_EndWin(const std::string& LevelType);
    static void SendLevel_EndLose(const std::string& LevelType);
    static void SendLevelActions(const std::string& mode, const std::string& levelno, const std::vector<std::string>& actions);
    static void SendActions(const std::vector<std::string>& actions);
    static void TrackAdjustEvents(const std::string& Tokken);

    // ---- links ----
    void OpenLink_RateUs();
    void OpenLink_MoreGames();
    void OpenLink_PrivacyPolicy();

private:
    // The services manager's ads manager, or null when either is not wired.
    AdsManager* Ads() const;
};

}  // namespace KestrelvaneMediation
