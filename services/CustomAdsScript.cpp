/*
 * Gives the game one entry point for ads, analytics, remote values and links, forwarding nearly
 * everything to the managers behind it. Start-up registers the local values as defaults,
 * subscribes to the fetch and then starts the services. When the fetch completes, the remote
 * values replace the local fields one by one. Calls that need a manager do nothing, or return
 * false or an empty value, when it is absent.
 */
#include "services/CustomAdsScript.h"

#include <stdexcept>

#include "ads/AdsManager.h"
#include "analytics/AnalyticsManager.h"
#include "host/android/OsBridge.h"
#include "host/core/ComponentRegistry.h"
#include "host/core/Object.h"
#include "services/Print.h"
#include "services/RemoteValuesScript.h"
#include "services/SDKManager.h"

namespace KestrelvaneMediation {

HOST_REGISTER_COMPONENT(CustomAdsScript);

namespace {
// Made on the first request and handed out from then on.
std::unique_ptr<std::function<bool()>> pluginInitialized;
}  // namespace

// Statics outlive the scene objects, so without this the next run would start with a stale
// Instance.
HOST_RESET_AT_RUN_END([] {
    CustomAdsScript::Instance = nullptr;
    pluginInitialized.reset();
});

void CustomAdsScript::Fields(host::FieldVisitor& v) {
    v("sDKManager", sDKManager);
    v("DIRECT_IN_GAME", DIRECT_IN_GAME);
    v("LEVEL_ORDERS_FILE", LEVEL_ORDERS_FILE);
    v("RateUsLevel", RateUsLevel);
    v("ShowLevelCompleteScreen", ShowLevelCompleteScreen);
}

void CustomAdsScript::Awake() {
    Instance = this;
    // The object survives scene loads, which keeps Instance usable from later scenes.
    gameObject().DontDestroyOnLoad();
}

AdsManager* CustomAdsScript::Ads() const {
    if (!sDKManager) return nullptr;
    // The reference is of the base type; a null result makes the ad calls below do nothing.
    return dynamic_cast<AdsManager*>(sDKManager->adsManager.Get());
}

// ---- start-up and configuration ----

void CustomAdsScript::StartMediationPlugin() {
    // The order matters: defaults are registered and the listener connected before the services
    // start, so an early fetch finds both in place.
    AddServerValues();
    if (sDKManager && sDKManager->remotevaluesManager) {
        // The listener holds a reference instead of a raw pointer, so an event arriving after this
        // object is destroyed finds null and is skipped.
        host::Ref<CustomAdsScript> self(this);
        sDKManager->remotevaluesManager->OnServerFetchedValues.Connect([self] {
            if (CustomAdsScript* facade = self.Get()) facade->OnServerFetchedValues();
        });
    }
    if (sDKManager) sDKManager->StartMediationPlugin();
}

const std::function<bool()>& CustomAdsScript::IsPluginInitialized() {
    if (!pluginInitialized) {
        // The function captures nothing and reads both flags at each call, so a caller may keep it
        // and poll. It turns true only once the services are initialised and the splash ad flag is
        // set.
        pluginInitialized = std::make_unique<std::function<bool()>>(
            [] { return SDKManager::AllSDKInitialized.load() && AdsManager::IsSplashAdShown; });
    }
    return *pluginInitialized;
}

void CustomAdsScript::AddServerValues() {
    if (!sDKManager || !sDKManager->remotevaluesManager) return;
    // Without a local file the key is still registered, with no value as its default.
    RemoteValue levelOrder;  // none
    if (LEVEL_ORDERS_FILE) levelOrder = LEVEL_ORDERS_FILE->text;
    try {
        sDKManager->remotevaluesManager->AddRemotevalues({
            {"DirectInGame", DIRECT_IN_GAME},
            {"LevelOrderFile", levelOrder},
            {"RateUsLevel", RateUsLevel},
            {"ShowLevelCompleteScreen", ShowLevelCompleteScreen},
        });
    } catch (const std::invalid_argument& e) {
        // A second registration in a launch: the reader keeps the first.
        AnalyticsManager::SendErrorsEvent(std::string("AddServerValues : ") + e.what());
        Print::Log({Print::error, "AddServerValues", e.what()});
    }
}

void CustomAdsScript::OnServerFetchedValues() {
    // A value that cannot be read as its key's type keeps the local value; the rest still apply.
    auto apply = [this](const char* key, auto&& assign) {
        try {
            // The lookup and the conversion both sit inside the try, so a failure in either is
            // reported under its key and the next key is still applied.
            assign(GetKey(key));
        } catch (const std::exception& e) {
            const std::string what = std::string(key) + ": " + e.what();
            AnalyticsManager::SendErrorsEvent("OnServerFetchedValues : " + what);
            Print::Log({Print::error, "OnServerFetchedValues", what});
        }
    };
    using host::clients::ConfigValue;
    apply("DirectInGame", [this](const ConfigValue& v) { DIRECT_IN_GAME = v.BooleanValue(); });
    // A new text object, also for an empty text: the boot sequence treats that as no order.
    apply("LevelOrderFile", [this](const ConfigValue& v) { LEVEL_ORDERS_FILE = std::make_shared<host::TextAsset>(v.StringValue()); });
    // The remote number is read as a long and narrowed to 32 bits, so it has to fit that range.
    apply("RateUsLevel", [this](const ConfigValue& v) { RateUsLevel = static_cast<std::int32_t>(v.LongValue()); });
    apply("ShowLevelCompleteScreen", [this](const ConfigValue& v) { ShowLevelCompleteScreen = v.BooleanValue(); });
}

host::clients::ConfigValue CustomAdsScript::GetKey(const std::string& Key) {
    // With no reader there is nothing to look up, and a default-constructed value is returned.
    if (!sDKManager || !sDKManager->remotevaluesManager) return {};
    return sDKManager->remotevaluesManager->GetKey(Key);
}

// ---- ads ----

void CustomAdsScript::ShowBanner(BannerType bannerType, BannerPosition bannerPosition, BannerPosition mrecPosition) {
    if (AdsManager* ads = Ads()) ads->ShowBanners(bannerType, bannerPosition, mrecPosition);
}

void CustomAdsScript::ShowIntersitial(const std::string& placement, InterstitialType type, bool WithTimer, bool ResetTimer) {
    if (AdsManager* ads = Ads()) ads->ShowIntersitial(placement, type, WithTimer, ResetTimer);
}

bool CustomAdsScript::IsInterstitialLoaded() {
    AdsManager* ads = Ads();
    return ads && ads->IsInterstitialLoaded();
}

void CustomAdsScript::ShowRewardedVideo(const std::string& EventTextToSend, std::function<void()> RewardCallBack) {
    // Without an ads manager the callback is dropped, so callers must not wait for it to continue
    // the game.
    if (AdsManager* ads = Ads()) ads->ShowRewardedVideo(EventTextToSend, std::move(RewardCallBack));
}

bool CustomAdsScript::IsRewardedVideoLoaded() {
    AdsManager* ads = Ads();
    return ads && ads->IsVideoLoaded();
}

void CustomAdsScript::RemoveAds() {
    // A repeated call ends here and leaves the banner alone.
    if (AdsManager::IsAdsRemoved()) return;
    AdsManager::SetAdsRemoved();
    // Setting the flag does not touch a banner already on screen, so type NONE is requested as
    // well. The two positions only fill the parameters.
    ShowBanner(BannerType::NONE, BannerPosition::BottomCenter, BannerPosition::BottomCenter);
}

// The flag is static, so this answers even when no ads manager exists.
bool CustomAdsScript::IsAdsRemoved() { return AdsManager::IsAdsRemoved(); }

// ---- analytics ----

void CustomAdsScript::GameStartEvent() { AnalyticsManager::GameStartEvent(); }

void CustomAdsScript::SendLevel_Start(std::int32_t levelno, const std::string& LevelType) {
    AnalyticsManager::SendLevelStart(levelno, LevelType);
}

void CustomAdsScript::SendLevel_EndWin(const std::string& LevelType) {
    // Neither end event takes a level number; only the outcome and the level type are passed on.
    AnalyticsManager::SendLevelEnd(MissionOverValue::Win, LevelType);
}

void CustomAdsScript::SendLevel_EndLose(const std::string& LevelType) {
    AnalyticsManager::SendLevelEnd(MissionOverValue::lose, LevelType);
}

void CustomAdsScript::SendLevelActions(const std::string& mode, const std::string& levelno,
                                       const std::vector<std::string>& actions) {
    AnalyticsManager::SendActions(mode, levelno, actions);
}

void CustomAdsScript::SendActions(const std::vector<std::string>& actions) { AnalyticsManager::SendActions(actions); }

void CustomAdsScript::TrackAdjustEvents(const std::string& Tokken) { AnalyticsManager::TrackAdjustEvents(Tokken); }

// ---- links ----

namespace {
void OpenURL(const std::string& address) {
    // Where no bridge is current, the link is silently not opened.
    if (host::android::OsBridge* bridge = host::android::OsBridge::Current()) bridge->OpenURL(address);
}
}  // namespace

void CustomAdsScript::OpenLink_RateUs() {
    // The addresses come from the services manager's settings, so without that manager the link
    // calls do nothing.
    if (sDKManager) OpenURL(sDKManager->rateus);
}

void CustomAdsScript::OpenLink_MoreGames() {
    if (sDKManager) OpenURL(sDKManager->moregames);
}

void CustomAdsScript::OpenLink_PrivacyPolicy() {
    if (sDKManager) OpenURL(sDKManager->privacypolicy);
}

}  // namespace KestrelvaneMediation
