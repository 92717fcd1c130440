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
#include "ads/AdsPolicyLink.h"
#include "ads/BannerPosition.h"
#include "ads/BannerSize.h"
#include "ads/BannerType.h"
#include "ads/InterstitialType.h"
#include "host/core/Ref.h"
#include "services/AdsManagerBase.h"

namespace KestrelvaneMediation {

class SDKManager;
class AdMobManager;
class MaxManager;

class AdsManager : public AdsManagerBase {
    HOST_COMPONENT(AdsManager)
public:
    // The start-up ad step is over (shown, skipped or not applicable); false to true once a run.
    static inline bool IsSplashAdShown = false;
    // A full-screen ad is on screen: set by the adapters when they show one, cleared by them
    // 1 s of game time after it closes, fails to open or grants its reward.
    static inline bool IsAdShowing = false;

    // ---- settings ----
    // DeviceAbove2GB (the above-2-GB switch) is the base's.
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
    // The adapters reach this policy through the link while it lives.
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // ---- facts the gates read ----
    // The store holds a non-zero "RemoveAds". Read from the store once a run and kept: a read
    // of the store costs microseconds and every request asks. In this process the value only
    // changes through SetAdsRemoved, which writes both.
    static bool IsAdsRemoved();
    // Stores "RemoveAds" = 1; nothing sets it back.
    static void SetAdsRemoved();
    double AdTimeExtraForDebug() const { return AdTimeExtra; }
    bool IsReviewboolEnabled() const;
    bool IsAdsAreRemovedOrReviewboolEnabled() const;

    // ---- the start-up ad ----
    void ShowSplashAd(int sessionnumber, bool serverValue) override;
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
    void ResetTimerOnStartAdTime() override;
    void ResetAdTimer();

    // ---- the networks' start ----
    void InitializeAdmob() override;
    void InitializeMaxMediation() override;
    void SetMediationVerbose(bool value) override;

    // ---- the start-up loading sequence ----
    // Starts, on this component, the wait for the networks' start-up, which then runs
    // StartRequestingAds as a sequence of its own.
    void StartLoadingAds() override;
    host::Routine StartRequestingAds();
    // A self-destroying count-down object named `timerName` that runs the callback after
    // `_time` seconds of game time.
    void StartRequestTimeOut(const std::string& timerName, int _time, std::function<void()> FinishedCallBack);

private:
    // What the adapters may ask of the policy: ads removed, and the full-screen flag.
    struct AdapterLink final : AdsPolicyLink {
        bool IsAdShowingNow() const override { return AdsManager::IsAdShowing; }
        void SetAdShowing(bool showing) override { AdsManager::IsAdShowing = showing; }
        bool AdsRemoved() const override { return AdsManager::IsAdsRemoved(); }
    };
    AdapterLink link;

    // The gate shared by every full-screen show: not removed/review (rewarded videos: review
    // only), memory above 1024 MB, no full-screen ad up.
    bool FullScreenGatesPass(bool rewardedVideo) const;
    bool BannersAllowed() const;
    void SplashAdIsShownLater();
    host::Routine WaitForNetworks();
};

}  // namespace KestrelvaneMediation
