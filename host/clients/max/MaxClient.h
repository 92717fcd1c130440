#pragma once
// The mediation network (AppLovin MAX) as the ads code uses it, named by role. The network
// keeps one ad per ad unit inside itself: callers ask whether a unit is ready instead of
// holding ad objects. Its answers (initialised, loaded, failed, displayed, hidden, reward,
// revenue) arrive on the network's own thread, through the listeners subscribed per format.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/clients/max/MaxAdInfo.h"

namespace host::clients {

enum class MaxFormat { Banner, Mrec, Interstitial, Rewarded, RewardedInterstitial };
constexpr int MAX_FORMAT_COUNT = 5;

// The ads layer's name of the format ("Banner", "SqaureBanner", "Interstitial", "Rewarded",
// "RewardedIntersititial"), as the trace, the event store and the sandbox profile write it.
const char* MaxFormatName(MaxFormat format);
std::optional<MaxFormat> ParseMaxFormat(std::string_view name);
// The network's own label in ad information ("BANNER", "MREC", "INTER", "REWARDED", ...).
const char* MaxFormatLabel(MaxFormat format);
constexpr bool IsFullscreen(MaxFormat f) { return f != MaxFormat::Banner && f != MaxFormat::Mrec; }

// The network's anchored positions for banners and MRECs, by its own codes.
enum class MaxBannerPosition {
    TopLeft = 0, TopCenter = 1, TopRight = 2, Centered = 3, CenterLeft = 4, CenterRight = 5,
    BottomLeft = 6, BottomCenter = 7, BottomRight = 8
};
// "TopCenter", "Centered", ...; "Unknown" for a code the network does not have.
const char* MaxBannerPositionName(MaxBannerPosition position);

// The network's error codes that this program meets.
namespace MaxErrorCode {
constexpr int Unspecified = -1;
constexpr int NoFill = 204;
constexpr int AdLoadFailed = -5001;
constexpr int AdDisplayFailed = -4205;
constexpr int NetworkError = -1000;
constexpr int NetworkTimeout = -1001;
constexpr int NoNetwork = -1009;
constexpr int FullscreenAdAlreadyShowing = -23;
constexpr int FullscreenAdNotReady = -24;
constexpr int InvalidAdUnitId = -5603;
}  // namespace MaxErrorCode

// The network's name of an error code ("NoFill"); the number as text for codes it has no name for.
std::string MaxErrorCodeName(int code);

struct MaxErrorInfo {
    int Code = MaxErrorCode::Unspecified;
    std::string Message;
};

struct MaxReward {
    std::string Label;
    int Amount = 0;
};

struct MaxSdkConfiguration {
    bool IsSuccessfullyInitialized = false;
    std::string CountryCode;
};

// One subscriber's callbacks for one format; any of them may be left empty. Raised on the
// network's thread.
struct MaxListener {
    std::function<void(const std::string& unit, const MaxAdInfo&)> OnAdLoaded;
    std::function<void(const std::string& unit, const MaxErrorInfo&)> OnAdLoadFailed;
    std::function<void(const std::string& unit, const MaxErrorInfo&, const MaxAdInfo&)> OnAdDisplayFailed;
    std::function<void(const std::string& unit, const MaxAdInfo&)> OnAdDisplayed;
    std::function<void(const std::string& unit, const MaxAdInfo&)> OnAdClicked;
    std::function<void(const std::string& unit, const MaxAdInfo&)> OnAdHidden;
    std::function<void(const std::string& unit, const MaxReward&, const MaxAdInfo&)> OnAdReceivedReward;
    std::function<void(const std::string& unit, const MaxAdInfo&)> OnAdRevenuePaid;
};

class MaxClient {
public:
    virtual ~MaxClient() = default;

    // ---- start-up ----
    using InitializedCallback = std::function<void(const MaxSdkConfiguration&)>;
    virtual void SetSdkInitializedCallback(InitializedCallback callback) = 0;
    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) = 0;
    // Off: callbacks come on the network's own thread (the only mode this program uses).
    virtual void SetInvokeEventsOnMainThread(bool onMainThread) = 0;
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;
    virtual void ShowMediationDebugger() = 0;
    // The network's own log output (the services' verbose switch).
    virtual void SetVerboseLogging(bool enabled) = 0;
    // The privacy switches the network applies to its bids (the stored consent).
    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void SetDoNotSell(bool doNotSell) = 0;

    // ---- callbacks ----
    // Returns a subscription id. After Unsubscribe no new answer reaches the listener; one
    // already being raised on the network's thread may still, so a listener holds what it
    // needs rather than its subscriber.
    virtual int Subscribe(MaxFormat format, MaxListener listener) = 0;
    virtual void Unsubscribe(int subscription) = 0;

    // ---- banners and MRECs (format Banner or Mrec); created hidden ----
    virtual void CreateBanner(MaxFormat format, const std::string& unit, MaxBannerPosition position) = 0;
    virtual void SetBannerWidth(const std::string& unit, float width) = 0;
    virtual void SetBannerExtraParameter(const std::string& unit, const std::string& key, const std::string& value) = 0;
    virtual void ShowBanner(MaxFormat format, const std::string& unit) = 0;
    virtual void HideBanner(MaxFormat format, const std::string& unit) = 0;
    virtual void UpdateBannerPosition(MaxFormat format, const std::string& unit, MaxBannerPosition position) = 0;
    virtual void UpdateBannerPosition(MaxFormat format, const std::string& unit, float x, float y) = 0;
    virtual void DestroyBanner(MaxFormat format, const std::string& unit) = 0;

    // ---- full-screen formats ----
    virtual void LoadAd(MaxFormat format, const std::string& unit) = 0;
    virtual bool IsAdReady(MaxFormat format, const std::string& unit) const = 0;
    // An empty placement shows without one.
    virtual void ShowAd(MaxFormat format, const std::string& unit, const std::string& placement = {}) = 0;
};

}  // namespace host::clients
