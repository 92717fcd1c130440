#pragma once
// The mediation network (AppLovin MAX): starts it with the application's SDK key, registers the
// device as a test device in testing builds, hooks each format's callbacks once the network is
// ready, and offers the ads manager and the loading sequence one set of operations per format.
// Main thread only; the network's ready answer reaches it through the dispatch queue.

#include <functional>
#include <string>

#include "ads/BannerSize.h"
#include "ads/MainThreadLife.h"
#include "host/core/Component.h"
#include "host/core/Ref.h"
#include "host/math/Math.h"

namespace host {
class Object;
}
namespace host::clients {
struct MaxSdkConfiguration;
}

namespace KestrelvaneMediation {

class MaxBannerScript;
class MaxSqaureBannerScript;
class MaxIntersititialScript;
class MaxRewardedVideoScript;

class MaxManager : public host::Component {
    HOST_COMPONENT(MaxManager)
public:
    // The application's key: a setting, empty until the build sets it; never logged in the clear.
    std::string MaxSdkKey;
    host::Ref<MaxBannerScript> maxBannerScript;
    host::Ref<MaxSqaureBannerScript> maxSqaureBannerScript;
    host::Ref<MaxIntersititialScript> maxIntersititialScript;
    host::Ref<MaxRewardedVideoScript> maxRewardedVideoScript;
    host::Ref<host::Object> MaxDebuggerCanvas;  // shown only while the mediation debugger is on
    bool ShowMaxDebugger = false;

    void Fields(host::FieldVisitor& v) override;
    void Operations(host::OperationVisitor& v) override;

    // ---- start-up ----
    void InitializeMaxMediation();
    // The network's thread: queues the ready steps for the main thread.
    void OnSdkInitializedCallBack(const host::clients::MaxSdkConfiguration& configuration);
    // The device's advertising identifier, or "" when the platform cannot give one.
    std::string GetAndroidAdvertiserId();
    void OpenMaxDebbuger();

    // ---- banners ----
    void LoadBanner(BannerSize _bs);
    void ShowBanner(int bannerPosition, bool usefixedposition, host::Vector2 fixedposition);
    void HideBanner();
    bool IsBannerLoaded() const;
    // ---- square banners (MREC) ----
    void LoadMRecAds();
    void ShowSquareBanner(int MrecPosition, bool usefixedposition, host::Vector2 fixedposition);
    void HideSquareBanner();
    bool IsSqaureBannerLoaded() const;
    // ---- interstitial ----
    void LoadInterstitial();
    void ShowInterstitial(const std::string& placement);
    bool IsInterstitialLoaded() const;
    // ---- rewarded video ----
    void LoadRewardedAd();
    void ShowRewardedAd(const std::string& placement, std::function<void()> _action);
    bool IsVideoLoaded() const;

    // A first load answer came (or the format is not in use).
    bool IsAnyBannerCallBackReceived() const;
    bool IsAnySqaureBannerCallBackReceived() const;
    bool IsAnyInterstitialCallBackReceived() const;
    bool IsAnyRewardedVideoCallBackReceived() const;

    bool IsUsingBanner() const;
    bool IsUsingSqaureBanner() const;
    bool IsUsingInterstitial() const;
    bool IsUsingRewardedVideo() const;

private:
    // The ready steps, on the main thread.
    void OnNetworkReady();

    MainThreadLife<MaxManager> life{this};
};

}  // namespace KestrelvaneMediation
