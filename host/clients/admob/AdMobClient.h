#pragma once
// The direct ad network (Google AdMob), as the services layer uses it: start-up, request
// configuration, loads that hand out ad objects (one per load), full-screen shows with their
// events, banner views, and the revenue of each impression.
//
// Every answer (load callbacks, ad events) arrives on the network's own thread. Subscribe to an
// object's events before the call that can raise them (show, banner load); they are read on
// the network's thread afterwards.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/clients/admob/AdValue.h"

namespace host::clients {

// What an ad is, in the names the system's ad formats carry ("SqaureBanner" is the medium
// rectangle banner).
enum class AdMobFormat { AppOpen = 0, Banner = 1, SqaureBanner = 2, Interstitial = 3, Rewarded = 4, RewardedIntersititial = 5 };
inline constexpr int ADMOB_FORMAT_COUNT = 6;
const char* AdMobFormatName(AdMobFormat format);
std::optional<AdMobFormat> ParseAdMobFormat(std::string_view name);

// Google's published sample ad units: always filled with test ads.
namespace AdMobSampleUnits {
inline constexpr const char* APP_OPEN = "ca-app-pub-3940256099942544/9257395921";
inline constexpr const char* BANNER = "ca-app-pub-3940256099942544/6300978111";
inline constexpr const char* ADAPTIVE_BANNER = "ca-app-pub-3940256099942544/9214589741";
inline constexpr const char* INTERSTITIAL = "ca-app-pub-3940256099942544/1033173712";
inline constexpr const char* REWARDED = "ca-app-pub-3940256099942544/5224354917";
inline constexpr const char* REWARDED_INTERSTITIAL = "ca-app-pub-3940256099942544/5354046379";
bool IsSample(std::string_view unit);
}  // namespace AdMobSampleUnits

struct AdMobInitializationStatus {
    bool Ready = true;           // the adapters' aggregate state
    std::string Description;
};

// Options for every later request.
struct AdMobRequestConfiguration {
    std::vector<std::string> TestDeviceIds;
};

// A load request; a fresh, empty one for each load.
struct AdMobRequest {
    std::vector<std::string> Keywords;
};

struct AdMobError {
    int Code = 0;
    std::string Message;
    std::string ResponseInfo;  // the response's description, empty when none came back
};

struct AdMobReward {
    std::string Type;
    double Amount = 0;
};

// Banner sizes in density-independent pixels; the adaptive one takes the full screen width.
struct AdMobSize {
    enum class Kind { Standard, MediumRectangle, AnchoredAdaptive };
    Kind kind = Kind::Standard;
    int Width = 320, Height = 50;
    static AdMobSize Banner() { return {Kind::Standard, 320, 50}; }
    static AdMobSize MediumRectangle() { return {Kind::MediumRectangle, 300, 250}; }
    // Anchored adaptive for the current orientation at `width` (the screen's width).
    static AdMobSize AnchoredAdaptive(int width);
};

// The network's anchored banner positions, by their codes.
enum class AdMobPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };
const char* AdMobPositionName(AdMobPosition position);
// A code outside the list is the top (the network's default).
AdMobPosition AdMobPositionFromCode(int code);

// An app-open, interstitial, rewarded or rewarded-interstitial ad, handed out by a load.
class AdMobFullScreenAd {
public:
    virtual ~AdMobFullScreenAd() = default;
    virtual AdMobFormat Format() const = 0;
    virtual const std::string& Unit() const = 0;
    // Loaded, not shown yet and not destroyed.
    virtual bool CanShowAd() const = 0;
    // Rewarded formats grant through `onReward`; the others ignore it. `placement` is the
    // app's name for where the ad shows, recorded with the show (empty when none).
    virtual void Show(const std::string& placement, std::function<void(const AdMobReward&)> onReward = {}) = 0;
    virtual void Destroy() = 0;

    // Events (network thread).
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const AdMobError&)> OnAdFullScreenContentFailed;
    std::function<void(const AdValue&)> OnAdPaid;
};

class AdMobBannerView {
public:
    virtual ~AdMobBannerView() = default;
    virtual const std::string& Unit() const = 0;
    // A loaded event follows each fill and each refresh.
    virtual void LoadAd(const AdMobRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    virtual void SetPosition(AdMobPosition position) = 0;
    virtual void SetPosition(int x, int y) = 0;

    // Events (network thread).
    std::function<void()> OnBannerAdLoaded;
    std::function<void(const AdMobError&)> OnBannerAdLoadFailed;
    std::function<void(const AdValue&)> OnAdPaid;
};

using AdMobLoadCallback = std::function<void(std::shared_ptr<AdMobFullScreenAd> ad, std::optional<AdMobError> error)>;

class AdMobClient {
public:
    virtual ~AdMobClient() = default;
    // `onComplete` runs once on the network's thread, whatever the adapters' status.
    virtual void Initialize(std::function<void(const AdMobInitializationStatus&)> onComplete) = 0;
    // The network could raise ad events on the main thread itself; the services layer does its
    // own hand-off and keeps this off.
    virtual void SetRaiseAdEventsOnMainThread(bool value) = 0;
    virtual void SetRequestConfiguration(const AdMobRequestConfiguration& configuration) = 0;
    // A full-screen format (not the banners); answered once with an ad or an error.
    virtual void Load(AdMobFormat format, const std::string& unit, const AdMobRequest& request, AdMobLoadCallback callback) = 0;
    virtual std::shared_ptr<AdMobBannerView> CreateBanner(const std::string& unit, AdMobSize size, AdMobPosition position) = 0;
};

}  // namespace host::clients
