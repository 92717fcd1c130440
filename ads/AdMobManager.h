#pragma once
// The direct ad network's side of the ads policy: starts AdMob, swaps in the network's sample
// ad units in testing builds, and offers one uniform set of operations per format over the six
// format adapters. Every operation on a format that is not in use does nothing (or answers
// false). Main thread only.

#include <functional>
#include <string>

#include "ads/AdmobAppOpenScript.h"
#include "ads/AdmobBannerScript.h"
#include "ads/AdmobIntersititialScript.h"
#include "ads/AdmobRewardedInterstitialScript.h"
#include "ads/AdmobRewardedVideoScript.h"
#include "ads/AdmobSqaureBannerScript.h"
#include "ads/BannerSize.h"
#include "host/core/Component.h"
#include "host/core/Ref.h"
#include "host/math/Math.h"

namespace KestrelvaneMediation {

class AdMobManager : public host::Component {
    HOST_COMPONENT(AdMobManager)
public:
    std::string AdmobAppId;  // the network's application id: a build setting the code does not read
    host::Ref<AdmobAppOpenScript> appOpenScript;
    host::Ref<AdmobBannerScript> bannerScript;
    host::Ref<AdmobSqaureBannerScript> sqaureBannerScript;
    host::Ref<AdmobIntersititialScript> intersititialScript;
    host::Ref<AdmobIntersititialScript> splashInterstitialScript;
    host::Ref<AdmobRewardedVideoScript> rewardedVideoScript;
    host::Ref<AdmobRewardedInterstitialScript> rewardedInterstitialScript;

    void Fields(host::FieldVisitor& v) override;

    void InitializeAdmob();
    void SetAdIDs();

    void LoadOpenAd();
    void ShowOpenAd();
    bool IsAppOpenLoaded() const;

    void ShowSplashInterstitial(const std::string& placement);
    bool IsSplashInterstitialLoaded() const;

    void LoadBanner(BannerSize _bs);
    void ShowBanner(int adPosition, bool usefixedposition, host::Vector2 fixedposition);
    void HideBanner();
    bool IsBannerLoaded() const;

    void LoadSqaureBanners();
    void ShowSquareBanner(int adPosition, bool usefixedposition, host::Vector2 fixedposition);
    void HideSquareBanner();
    bool IsSqaureBannerLoaded() const;

    void RequestInterstitial();
    void ShowInterstitial(const std::string& placement);
    bool IsInterstitialLoaded() const;

    void RequestRewardBasedVideo();
    void ShowRewardBasedVideo(const std::string& placement, std::function<void()> _action);
    bool IsVideoLoaded() const;

    void LoadRewardedInterstitial();
    void ShowRewardedInterstitial(const std::string& placement, std::function<void()> _action);
    bool IsRewardedInterstitialLoaded() const;

    // The loading sequence's answers: not in use, or the adapter has had its first load answer.
    bool IsAnyBannerCallBackReceived() const;
    bool IsAnySqaureBannerCallBackReceived() const;
    bool IsAnyInterstitialCallBackReceived() const;
    bool IsAnyRewardedVideoCallBackReceived() const;
    bool IsAnyRewardedInterstitialCallBackReceived() const;

    bool IsUsingAppOpen() const;
    bool IsUsingBanner() const;
    bool IsUsingSqaureBanner() const;
    bool IsUsingInterstitial() const;
    bool IsUsingSplashInterstitial() const;
    bool IsUsingRewardedVideo() const;
    bool IsUsingRewardedIntersitial() const;

    // The network's start-up answer, on the main thread.
    void OnMobileSDKInitiazeComplete();

private:
    MainThreadLifeline<AdMobManager> lifeline{this};
};

}  // namespace KestrelvaneMediation
