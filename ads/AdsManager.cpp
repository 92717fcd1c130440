/*
 * Decides whether an ad may be shown, picks the network that shows it, and loads the ad formats
 * one after another at start-up. Show calls pass the gates first (ads removed, review flag, device
 * check, and for full-screen ads whether one is already showing), then go to a network manager
 * that has the ad loaded. Start-up loading waits for the networks to initialise, then walks the
 * configured order through a table of function pointers. A cool-down counted down in Update limits
 * the interstitials that ask for it.
 */
#include "ads/AdsManager.h"

#include <exception>
#include <memory>

#include "ads/AdMobManager.h"
#include "ads/MaxManager.h"
#include "analytics/AnalyticsManager.h"
#include "host/clients/Services.h"
#include "host/clients/max/MaxClient.h"
#include "host/core/ComponentRegistry.h"
#include "host/core/Host.h"
#include "host/core/Time.h"
#include "host/prefs/PlayerPrefs.h"
#include "services/Print.h"
#include "services/RequestTimeOut.h"
#include "services/SDKManager.h"

namespace KestrelvaneMediation {

HOST_REGISTER_COMPONENT(AdsManager);

namespace {
int adsRemoved = -1;  // -1: not read from the store yet this run
}  // namespace

// These values are static or file-wide, so they outlive the component. Putting adsRemoved back to
// -1 makes the next run read the store again instead of trusting the old cache.
HOST_RESET_AT_RUN_END([] {
    AdsManager::IsSplashAdShown = false;
    AdsManager::IsAdShowing = false;
    adsRemoved = -1;
});

namespace {

// IsAdsRemoved reads and SetAdsRemoved writes under this key. Changing the text would lose the
// removal already stored on players' devices.
constexpr const char* REMOVE_ADS_KEY = "RemoveAds";

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

void ReportShowFailure(const char* prefix, const std::exception& e) {
    AnalyticsManager::SendErrorsEvent(std::string(prefix) + e.what());
}

// One row per start-up loading entry: its names, the network it belongs to, whether it is
// requested with ads removed, and what it asks of the network's manager.
struct LoadingEntry {
    const char* timeOutName;
    const char* logName;
    // True for the MAX rows, which are skipped on a device that is not above 2 GB.
    bool mediation;
    // True for the two rewarded video rows alone, matching FullScreenGatesPass, which lets
    // rewarded video through after ads are removed.
    bool evenWhenAdsRemoved;
    // Plain function pointers, so the lambdas in the table must not capture; whatever they need
    // comes in through the AdsManager argument.
    bool (*isUsing)(AdsManager&);
    void (*request)(AdsManager&);
    // Ends the wait in StartRequestingAds, whereas loaded below is read just for the log line.
    bool (*answered)(AdsManager&);
    bool (*loaded)(AdsManager&);
};

AdMobManager* Admob(AdsManager& m) { return m.AdmobManager.Get(); }
MaxManager* Max(AdsManager& m) { return m.maxAds.Get(); }

// Each lambda tests the reference first: an unwired network is not in use and never answers.
#define ADMOB(expr) [](AdsManager& m) { AdMobManager* a = Admob(m); return a != nullptr && (expr); }
// The statement form has no value to return: with the reference unwired the request is silently
// left out.
#define ADMOB_DO(stmt) [](AdsManager& m) { if (AdMobManager* a = Admob(m)) stmt; }
#define MAX(expr) [](AdsManager& m) { MaxManager* x = Max(m); return x != nullptr && (expr); }
#define MAX_DO(stmt) [](AdsManager& m) { if (MaxManager* x = Max(m)) stmt; }

// Rows must stand in the numeric order of the AdsLoadingOrder enum, because StartRequestingAds
// uses the enum value as the index. For example AdmobRewardedVideo = 3 picks the fourth row and
// MaxBanner = 5 the sixth. A new enum value needs its row at the same place; a value past the end
// of the table is skipped.
const LoadingEntry LOADING_ENTRIES[] = {
    {"AdmobBannerTimeOut", "AdmobBanner CallBack", false, false, ADMOB(a->IsUsingBanner()),
     ADMOB_DO(a->LoadBanner(m.SimpleBannerSize)), ADMOB(a->IsAnyBannerCallBackReceived()), ADMOB(a->IsBannerLoaded())},
    {"AdmobSqaureBannerTimeOut", "AdmobSqaureBanner", false, false, ADMOB(a->IsUsingSqaureBanner()),
     ADMOB_DO(a->LoadSqaureBanners()), ADMOB(a->IsAnySqaureBannerCallBackReceived()), ADMOB(a->IsSqaureBannerLoaded())},
    {"AdmobIntersitialTimeOut", "AdmobIntersitial", false, false, ADMOB(a->IsUsingInterstitial()),
     ADMOB_DO(a->RequestInterstitial()), ADMOB(a->IsAnyInterstitialCallBackReceived()), ADMOB(a->IsInterstitialLoaded())},
    {"AdmobRewardedVideoTimeOut", "AdmobRewardedVideo", false, true, ADMOB(a->IsUsingRewardedVideo()),
     ADMOB_DO(a->RequestRewardBasedVideo()), ADMOB(a->IsAnyRewardedVideoCallBackReceived()), ADMOB(a->IsVideoLoaded())},
    {"AdmobRewardedInterstitialTimeOut", "AdmobRewardedInterstitial", false, false,
     ADMOB(a->IsUsingRewardedIntersitial()), ADMOB_DO(a->LoadRewardedInterstitial()),
     ADMOB(a->IsAnyRewardedInterstitialCallBackReceived()), ADMOB(a->IsRewardedInterstitialLoaded())},
    {"MaxBannerTimeOut", "MaxBanner", true, false, MAX(x->IsUsingBanner()), MAX_DO(x->LoadBanner(m.SimpleBannerSize)),
     MAX(x->IsAnyBannerCallBackReceived()), MAX(x->IsBannerLoaded())},
    {"MaxSquareBannerTimeOut", "MaxSqaureBanner", true, false, MAX(x->IsUsingSqaureBanner()), MAX_DO(x->LoadMRecAds()),
     MAX(x->IsAnySqaureBannerCallBackReceived()), MAX(x->IsSqaureBannerLoaded())},
    {"MaxIntersitialTimeOut", "MaxIntersitial", true, false, MAX(x->IsUsingInterstitial()), MAX_DO(x->LoadInterstitial()),
     MAX(x->IsAnyInterstitialCallBackReceived()), MAX(x->IsInterstitialLoaded())},
    {"MaxRewardedVideoTimeOut", "MaxRewardedVideo", true, true, MAX(x->IsUsingRewardedVideo()),
     MAX_DO(x->LoadRewardedAd()), MAX(x->IsAnyRewardedVideoCallBackReceived()), MAX(x->IsVideoLoaded())},
};

#undef ADMOB
#undef ADMOB_DO
#undef MAX
#undef MAX_DO

}  // namespace

void AdsManager::Fields(host::FieldVisitor& v) {
    v("DeviceAbove2GB", DeviceAbove2GB);
    v("NoVideoToast", NoVideoToast);
    v("sDKManager", sDKManager);
    v("maxAds", maxAds);
    v("AdmobManager", AdmobManager);
    v("AdsLoadingOrder", AdsLoadingOrder);
    v("AdRequestTimeOutValue", AdRequestTimeOutValue);
    v("SimpleBannerSize", SimpleBannerSize);
    v("UseSimpleBannerFixedPosition", UseSimpleBannerFixedPosition);
    v("SimpleBannerPosition", SimpleBannerPosition);
    v("UseSqaureBannerFixPosition", UseSqaureBannerFixPosition);
    v("SqaureBannerPosition", SqaureBannerPosition);
    v("AdTimeExtra", AdTimeExtra);
    v("CanShowAdNow", CanShowAdNow);
}

// The link is bound by address, so it has to be unbound in OnDestroy before this object goes away.
void AdsManager::Awake() { AdsPolicyLink::Bind(&link); }

void AdsManager::OnDestroy() { AdsPolicyLink::Unbind(&link); }

void AdsManager::Update() {
    // The counter is not stopped at zero; it keeps falling, and just its sign matters. From 0.5
    // with frames of 0.2 it goes 0.3, 0.1, -0.1, so the third frame opens the gate.
    AdTimeExtra -= host::Time::deltaTime();
    // Derived anew each frame, so a value set from elsewhere lasts until the next Update. A timer
    // reset likewise reaches CanShowAdNow at the next Update, not at once.
    CanShowAdNow = AdTimeExtra <= 0;
}

// ---- facts ----

bool AdsManager::IsAdsRemoved() {
    // The store is read on the first call of a run, and the answer is kept as 0 or 1. A missing
    // key counts as 0, and a stored number other than 0 counts as removed.
    if (adsRemoved < 0) adsRemoved = host::PlayerPrefs::GetInt(REMOVE_ADS_KEY, 0) != 0 ? 1 : 0;
    return adsRemoved == 1;
}

// Writes the store and the cache together; with the store alone, a value already cached as 0 would
// keep ads on for the rest of the run.
void AdsManager::SetAdsRemoved() {
    host::PlayerPrefs::SetInt(REMOVE_ADS_KEY, 1);
    adsRemoved = 1;
}

// With no SDK manager wired, review mode counts as off.
bool AdsManager::IsReviewboolEnabled() const { return sDKManager && sDKManager->REVIEW_BOOL; }

bool AdsManager::IsAdsAreRemovedOrReviewboolEnabled() const { return IsAdsRemoved() || IsReviewboolEnabled(); }

// The common gate for full-screen ads. For rewarded video just the review flag is tested in the
// first step, so players who removed ads can still watch one for a reward; the other formats are
// stopped by either. IsAdShowing comes last and keeps a second full-screen ad from opening over
// the first.
bool AdsManager::FullScreenGatesPass(bool rewardedVideo) const {
    if (rewardedVideo ? IsReviewboolEnabled() : IsAdsAreRemovedOrReviewboolEnabled()) return false;
    if (!IsDeviceValid()) return false;
    return !IsAdShowing;
}

// Unlike the full-screen gate this does not look at IsAdShowing, so a banner may be shown while a
// full-screen ad is up.
bool AdsManager::BannersAllowed() const { return !IsAdsAreRemovedOrReviewboolEnabled() && IsDeviceValid(); }

// ---- the start-up ad ----

void AdsManager::ShowSplashAd(int sessionnumber, bool serverValue) {
    // The skipped cases still set IsSplashAdShown, and at once, so code that waits on the flag is
    // not held up when no splash ad is due.
    if (sessionnumber == 1 || IsAdsAreRemovedOrReviewboolEnabled() || !IsDeviceValid()) {
        IsSplashAdShown = true;
        return;
    }
    // The loaded test also proves AdmobManager is wired, which the call below relies on. If the
    // server value is off or the splash interstitial is not ready, the app open ad is tried
    // instead.
    if (serverValue && IsSplashInterstitialLoaded()) {
        AdmobManager->ShowSplashInterstitial("AdmobSplashIntersitial");
    } else if (IsAppOpenLoaded()) {
        ShowAppOpen();
    }
    // Reached whether or not an ad was ready, so the flag is set after the delay in both cases.
    SplashAdIsShownLater();
}

void AdsManager::SplashAdIsShownLater() { Invoke(&AdsManager::SplashAdIsShown, 1.0f); }

void AdsManager::SplashAdIsShown() { IsSplashAdShown = true; }

bool AdsManager::IsSplashInterstitialLoaded() const { return AdmobManager && AdmobManager->IsSplashInterstitialLoaded(); }

bool AdsManager::IsAppOpenLoaded() const { return AdmobManager && AdmobManager->IsAppOpenLoaded(); }

void AdsManager::ShowAppOpen() {
    if (!FullScreenGatesPass(false)) return;
    try {
        // Tests the ad again at the moment of showing, which also covers an unwired AdmobManager.
        if (IsAppOpenLoaded()) AdmobManager->ShowOpenAd();
    } catch (const std::exception& e) {
        ReportShowFailure("Error On ShowMediationAd: ", e);
    }
}

// ---- banners ----

void AdsManager::ShowBanners(BannerType bannerType, BannerPosition bannerPosition, BannerPosition mrecPosition) {
    // Hides as well as refusing, so banners put up before ads were removed or review was turned on
    // disappear on the next call.
    if (!BannersAllowed()) {
        HideBanner();
        HideSqaureBanner();
        return;
    }
    switch (bannerType) {
        // Single types hide the other banner, so switching from Both to SimpleBanner takes the
        // square one away.
        case BannerType::SimpleBanner:
            ShowBanner(true, bannerPosition);
            HideSqaureBanner();
            break;
        case BannerType::SqaureBanner:
            HideBanner();
            ShowSqaureBanner(true, mrecPosition);
            break;
        case BannerType::Both:
            ShowBanner(true, bannerPosition);
            ShowSqaureBanner(true, mrecPosition);
            break;
        default:
            HideBanner();
            HideSqaureBanner();
            break;
    }
}

void AdsManager::ShowBanner(bool status, BannerPosition adPosition) {
    // Hides on both networks before choosing one. If the earlier banner came from AdMob and MAX is
    // ready now, the two would otherwise be on screen together. It also makes a call with status
    // false a plain hide.
    HideBanner();
    if (!status) return;
    // MAX is preferred and AdMob is the fallback; with neither loaded the banner simply stays
    // hidden.
    if (maxAds && maxAds->IsBannerLoaded()) {
        maxAds->ShowBanner(ConvertBannerPosition(adPosition, false, true), UseSimpleBannerFixedPosition,
                           SimpleBannerPosition);
    } else if (AdmobManager && AdmobManager->IsBannerLoaded()) {
        AdmobManager->ShowBanner(ConvertBannerPosition(adPosition, false, false), UseSimpleBannerFixedPosition,
                                 SimpleBannerPosition);
    }
}

void AdsManager::HideBanner() {
    if (maxAds) maxAds->HideBanner();
    if (AdmobManager) AdmobManager->HideBanner();
}

void AdsManager::ShowSqaureBanner(bool status, BannerPosition adPosition) {
    // Same order as ShowBanner: clear both networks first, then show on the first one that is
    // loaded.
    HideSqaureBanner();
    if (!status) return;
    if (maxAds && maxAds->IsSqaureBannerLoaded()) {
        maxAds->ShowSquareBanner(ConvertBannerPosition(adPosition, true, true), UseSqaureBannerFixPosition,
                                 SqaureBannerPosition);
    } else if (AdmobManager && AdmobManager->IsSqaureBannerLoaded()) {
        AdmobManager->ShowSquareBanner(ConvertBannerPosition(adPosition, true, false), UseSqaureBannerFixPosition,
                                       SqaureBannerPosition);
    }
}

void AdsManager::HideSqaureBanner() {
    if (maxAds) maxAds->HideSquareBanner();
    if (AdmobManager) AdmobManager->HideSquareBanner();
}

int AdsManager::ConvertBannerPosition(BannerPosition bannerPosition, bool IsSqaureBanner, bool IsMediationBanners) {
    // {direct network, mediation network} codes, by BannerPosition.
    static constexpr int CODES[][2] = {{0, 1}, {1, 7}, {2, 0}, {3, 2}, {6, 3}};
    // The enum value is the row and the network the column: value 4 gives 3 for MAX and 6 for
    // AdMob. A value of 5 or a negative one is outside the five rows and gives 0. New
    // BannerPosition values therefore need a row here, in enum order.
    const int index = static_cast<int>(bannerPosition);
    if (index < 0 || index >= static_cast<int>(std::size(CODES))) return 0;  // top centre / top-left
    return CODES[index][IsMediationBanners ? 1 : 0];
}

// ---- full-screen ads ----

void AdsManager::ShowIntersitial(const std::string& placement, InterstitialType type, bool _withtimer, bool _resettimer) {
    if (!FullScreenGatesPass(false)) return;
    // The cool-down binds just the callers that pass _withtimer; the others depend on the gates
    // alone.
    if (_withtimer && !CanShowAdNow) return;
    try {
        Print::Log({Print::adcall, "Interstitial Placement", placement});
        // The type sets the preference, and the fallback runs one way. Mediation tries MAX and
        // then AdMob, while another type goes straight to AdMob and shows nothing if just MAX is
        // loaded, even though IsInterstitialLoaded is true in that case.
        if (type == InterstitialType::Mediation && maxAds && maxAds->IsInterstitialLoaded()) {
            maxAds->ShowInterstitial(placement);
        } else if (AdmobManager && AdmobManager->IsInterstitialLoaded()) {
            AdmobManager->ShowInterstitial(placement);
        }
        // Stands inside the try, so a show that throws leaves the cool-down as it was.
        if (_resettimer) ResetAdTimer();
    } catch (const std::exception& e) {
        ReportShowFailure("Error On ShowMediationAd: ", e);
    }
}

bool AdsManager::IsInterstitialLoaded() const {
    return (AdmobManager && AdmobManager->IsInterstitialLoaded()) || (maxAds && maxAds->IsInterstitialLoaded());
}

// Uses MAX with no AdMob fallback, and neither tests nor restarts the cool-down.
void AdsManager::ShowOnlyMaxInterstitialForApplicationPauseAD(const std::string& placement) {
    if (!FullScreenGatesPass(false)) return;
    try {
        Print::Log({Print::adcall, "Interstitial Placement", placement});
        if (maxAds && maxAds->IsInterstitialLoaded()) maxAds->ShowInterstitial(placement);
    } catch (const std::exception& e) {
        ReportShowFailure("Error On ShowMediationAd: ", e);
    }
}

void AdsManager::ShowRewardedVideo(const std::string& Placement, std::function<void()> RewardCallBack) {
    // A closed gate ends the call without a toast, and RewardCallBack is dropped unrun.
    if (!FullScreenGatesPass(true)) return;
    Print::Log({Print::adcall, "Video Placement", Placement});
    try {
        // The branches exclude each other, so the callback is moved into one network at most. The
        // toast appears when neither network has a video, not when showing fails with an
        // exception.
        if (maxAds && maxAds->IsVideoLoaded()) {
            maxAds->ShowRewardedAd(Placement, std::move(RewardCallBack));
        } else if (AdmobManager && AdmobManager->IsVideoLoaded()) {
            AdmobManager->ShowRewardBasedVideo(Placement, std::move(RewardCallBack));
        } else if (sDKManager) {
            sDKManager->ShowToast("No Video Available");
        }
    } catch (const std::exception& e) {
        ReportShowFailure("Error On ShowRewardedVideo: ", e);
    }
}

void AdsManager::ShowOnlyMaxRewardedVideoForApplicationPauseAD(const std::string& Placement,
                                                              std::function<void()> RewardCallBack) {
    if (!FullScreenGatesPass(true)) return;
    Print::Log({Print::adcall, "Video Placement", Placement});
    try {
        // With no MAX video ready this does nothing: no fallback, no toast, and the callback is
        // not run.
        if (maxAds && maxAds->IsVideoLoaded()) maxAds->ShowRewardedAd(Placement, std::move(RewardCallBack));
    } catch (const std::exception& e) {
        ReportShowFailure("Error On ShowRewardedVideo: ", e);
    }
}

bool AdsManager::IsVideoLoaded() const {
    return (AdmobManager && AdmobManager->IsVideoLoaded()) || (maxAds && maxAds->IsVideoLoaded());
}

void AdsManager::ShowRewardedInterstitial(const std::string& Placement, std::function<void()> RewardCallBack) {
    // Passes false, so removing ads also stops rewarded interstitials, unlike rewarded videos. The
    // loading table agrees by not requesting them once ads are removed.
    if (!FullScreenGatesPass(false)) return;
    try {
        Print::Log({Print::adcall, "RewardedInterstitial Placement", Placement});
        if (IsRewardedInterstitialLoaded()) AdmobManager->ShowRewardedInterstitial(Placement, std::move(RewardCallBack));
    } catch (const std::exception& e) {
        ReportShowFailure("Error On ShowRewardedInterstitial: ", e);
    }
}

bool AdsManager::IsRewardedInterstitialLoaded() const {
    return AdmobManager && AdmobManager->IsRewardedInterstitialLoaded();
}

// ---- cool-down ----

void AdsManager::ResetTimerOnStartAdTime() {
    // With no SDK manager there is no configured time, and the counter is left as it is.
    if (!sDKManager) return;
    const double startAdTime = sDKManager->START_AD_TIME;
    // A positive start time replaces the normal one in the first session. With START_AD_TIME 30
    // and AD_TIME 60, session 1 begins at 30 and session 2 at 60; with START_AD_TIME 0, session 1
    // also gets 60.
    AdTimeExtra = (startAdTime > 0 && SDKManager::SeassionNumber() == 1) ? startAdTime : sDKManager->AD_TIME;
}

void AdsManager::ResetAdTimer() {
    if (sDKManager) AdTimeExtra = sDKManager->AD_TIME;
}

// ---- the start-up loading sequence ----

void AdsManager::InitializeAdmob() {
    if (AdmobManager) AdmobManager->InitializeAdmob();
}

void AdsManager::InitializeMaxMediation() {
    if (maxAds) maxAds->InitializeMaxMediation();
}

void AdsManager::SetMediationVerbose(bool value) { host::clients::Services::Max().SetVerboseLogging(value); }

void AdsManager::StartLoadingAds() { StartCoroutine(WaitForNetworks()); }

host::Routine AdsManager::WaitForNetworks() {
    // Read once and captured by value, so the condition stays the same for the whole wait.
    const bool both = IsDeviceAbove2GB();
    // MAX is waited for just on devices above 2 GB. Elsewhere the sequence skips its rows, so
    // waiting for it would hold up AdMob for nothing.
    const host::WaitUntil networksReady{[both] {
        return SDKManager::AdmobIsInitialized && (!both || SDKManager::MaxMediationIsInitialized);
    }};
    co_await networksReady;
    StartCoroutine(StartRequestingAds());
}

host::Routine AdsManager::StartRequestingAds() {
    Print::Log({Print::adstatus, "Ads Loading Started With Strategy waituntill Delay"});
    // A copy: the order is walked as it was when the sequence began.
    const std::vector<KestrelvaneMediation::AdsLoadingOrder> order = AdsLoadingOrder;
    // The type is written with its namespace because the member of the same name hides it inside
    // this class. An entry listed twice is handled twice.
    for (KestrelvaneMediation::AdsLoadingOrder value : order) {
        // The list is configured data, so its values are checked before they index the table; one
        // outside 0 to 8 is passed over.
        const int index = static_cast<int>(value);
        if (index < 0 || index >= static_cast<int>(std::size(LOADING_ENTRIES))) continue;
        const LoadingEntry& entry = LOADING_ENTRIES[index];
        // The record outlives the wait: its time-out may fire after the sequence moved on.
        auto timedout = std::make_shared<bool>(false);

        // Read again for each entry, so removing ads during the sequence already affects the
        // formats still to come.
        const bool removed = IsAdsRemoved();
        const bool isUsing = entry.isUsing(*this);
        // With ads removed and both networks in use, AdmobInterstitial is skipped and
        // AdmobRewardedVideo is requested; MaxRewardedVideo is requested too, but just above 2 GB.
        if (!isUsing || (removed && !entry.evenWhenAdsRemoved) || (entry.mediation && !IsDeviceAbove2GB())) {
            Print::Log({Print::adstatus, entry.logName, "IsUsing", TrueFalse(isUsing), "IsRemoveAds", TrueFalse(removed)});
            continue;  // in the same frame
        }
        entry.request(*this);
        // The timer may outlive this component, so its callback holds a Ref and asks it again
        // instead of keeping a bare pointer.
        host::Ref<AdsManager> self(this);
        StartRequestTimeOut(entry.timeOutName, AdRequestTimeOutValue, [self, timedout, answered = entry.answered] {
            // An answer that came in time leaves the flag false, so the log can tell a reply from
            // a time-out. A component that is gone counts as timed out.
            if (AdsManager* m = self.Get(); m == nullptr || !answered(*m)) *timedout = true;
        });
        // A named wait: GCC 12 destroys a temporary awaited inside a loop twice.
        const host::WaitUntil answeredOrTimedOut{[this, timedout, answered = entry.answered] { return answered(*this) || *timedout; }};
        // Holds the loop until this request is answered or its time runs out, so the next format
        // is not requested before then. Without the time-out, one silent network would stop the
        // whole sequence.
        co_await answeredOrTimedOut;
        Print::Log({Print::adstatus, entry.logName, TrueFalse(entry.loaded(*this)), "TimedOut", TrueFalse(*timedout)});
    }
}

void AdsManager::StartRequestTimeOut(const std::string& timerName, int _time, std::function<void()> FinishedCallBack) {
    RequestTimeOut::Create(timerName, _time, std::move(FinishedCallBack));
}

}  // namespace KestrelvaneMediation
