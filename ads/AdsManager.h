#pragma once
// The ads policy: the one place that decides whether an ad may show now, and from which of the
// two sources (the direct network through AdMobManager, the mediation network through
// MaxManager). Every show request passes the same gates (ads removed, review mode, device
// memory, a full-screen ad already up, the interstitial cool-down). It also runs the start-up
// loading sequence that requests each format once, in the order set on the object.
//
// Main thread only: the networks' callbacks reach it through the dispatch queue.

#include <functional>
#include <string>
#include <vector>

#include "ads/AdsLoadingOrder.h"
#include "ads/BannerPosition.h"
#include "ads/BannerSize.h"
#include "ads/BannerType.h"
#include "ads/InterstitialType.h"
#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace KestrelvaneMediation {

class SDKManager;
class AdMobManager;
class MaxManager;

class AdsManager : public host::Component {
    HOST_COMPONENT(AdsManager)
public:
    // The start-up ad step is over (shown, skipped or not applicable); false to true once a run.
    static inline bool IsSplashAdShown = false;
    // A full-screen ad is on screen: set by the adapters when they show one, cleared by them
    // 1 s of game time after it closes, fails to open or grants its reward.
    static inline bool IsAdShowing = false;

    // ---- settings ----
    // While on, the mediation network is used only on devices above 2048 MB.
    bool DeviceAbove2GB = true;
    host::Ref<host::Object> NoVideoToast;
    host::Ref<SDKManager> sDKManager;
    host::Ref<MaxManager> maxAds;
    host::Ref<AdMobManager> AdmobManager;
    // The start-up request order (the member shares the enum's name; the type is qualified).
    std::vector<KestrelvaneMediation::AdsLoadingOrder> AdsLoadingOrder;
    int AdRequestTimeOutValue = 10;
    BannerSize SimpleBannerSize = BannerSize::Adaptive;
    bool UseSimpleBannerFixedPosition = false;
    host::Vector2 SimpleBannerPosition{0, 0};
    bool UseSqaureBannerFixPosition = false;
    host::Vector2 SqaureBannerPosition{0, 0};

    // ---- interstitial cool-down ----
    // Seconds left; counts down with game time every frame and keeps going below zero.
    double AdTimeExtra = 0;
    // AdTimeExtra was 0 or less after the last frame's count-down.
    bool CanShowAdNow = false;

    void Fields(host::FieldVisitor& v) override;
    void Update() override;

    // ---- facts the gates read ----
    // The store holds a non-zero "RemoveAds"; read at every use.
    static bool IsAdsRemoved();
    // System memory above 1024 MB.
    bool IsDeviceValid() const;
    // The above-2-GB switch is off, or system memory is above 2048 MB.
    bool IsDeviceAbove2GB() const;
    double AdTimeExtraForDebug() const { return AdTimeExtra; }
    bool IsReviewboolEnabled() const;
    bool IsAdsAreRemovedOrReviewboolEnabled() const;

    // ---- the start-up ad ----
    void ShowSplashAd(int sessionnumber, bool serverValue);
    void SplashAdIsShown();
    bool IsSplashInterstitialLoaded() const;
    bool IsAppOpenLoaded() const;
    void ShowAppOpen();

    // ---- banners ----
    void ShowBanners(BannerType bannerType, BannerPosition bannerPosition, BannerPosition mrecPosition);
    void ShowBanner(bool status, BannerPosition adPosition);
    void HideBanner();
    void ShowSqaureBanner(bool status, BannerPosition adPosition);
    void HideSqaureBanner();
    // The network's own position code for a position; the square flag does not change it.
    static int ConvertBannerPosition(BannerPosition bannerPosition, bool IsSqaureBanner, bool IsMediationBanners);

    // ---- full-screen ads ----
    void ShowIntersitial(const std::string& placement, InterstitialType type, bool _withtimer, bool _resettimer);
    bool IsInterstitialLoaded() const;
    void ShowOnlyMaxInterstitialForApplicationPauseAD(const std::string& placement);
    void ShowRewardedVideo(const std::string& Placement, std::function<void()> RewardCallBack);
    void ShowOnlyMaxRewardedVideoForApplicationPauseAD(const std::string& Placement, std::function<void()> RewardCallBack);
    bool IsVideoLoaded() const;
    void ShowRewardedInterstitial(const std::string& Placement, std::function<void()> RewardCallBack);
    bool IsRewardedInterstitialLoaded() const;

    // ---- cool-down ----
    // Primes the first cool-down: START_AD_TIME on the first session when above 0, else AD_TIME.
    void ResetTimerOnStartAdTime();
    void ResetAdTimer();

    // ---- the start-up loading sequence ----
    // Waits for the networks' start-up, then runs StartRequestingAds as its own sequence.
    // Started on this component: StartCoroutine(StartLoadingAds()).
    host::Routine StartLoadingAds();
    host::Routine StartRequestingAds();
    // A self-destroying count-down object named `timerName` that runs the callback after
    // `_time` seconds of game time.
    void StartRequestTimeOut(const std::string& timerName, int _time, std::function<void()> FinishedCallBack);

private:
    // The gate shared by every full-screen show: not removed/review (rewarded videos: review
    // only), memory above 1024 MB, no full-screen ad up.
    bool FullScreenGatesPass(bool rewardedVideo) const;
    bool BannersAllowed() const;
    void SplashAdIsShownLater();
    // One entry of the loading sequence: requests the format when its condition holds and
    // waits for its answer or time-out.
    host::Routine RequestOne(KestrelvaneMediation::AdsLoadingOrder entry);
};

}  // namespace KestrelvaneMediation
