#pragma once
// The services manager. It starts the outside services one after another, one second of game
// time apart, publishes one readiness flag per service, and once all were started hands over to
// the ads policy for the start-up ad. It owns the settings that remote configuration overwrites
// and the stored testing switch, session number and connectivity-dialog switch. The flags are
// read by the revenue reports on the ad networks' threads, hence atomics.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "host/core/Component.h"
#include "host/core/Ref.h"

namespace KestrelvaneMediation {

class AdsManagerBase;
class ConsentHandlerBase;
class RemoteValuesScript;
class AdjustSettings;
class LowMemoryScript;
class RandomAdsScript;

class SDKManager : public host::Component {
    HOST_COMPONENT(SDKManager)
public:
    // ---- start-up times (game clock) ----
    float startloadtime = 0;   // the start-up sequence began
    float finishloadtime = 0;  // the start-up ad was requested

    // ---- readiness, class-wide ----
    static inline std::atomic<bool> FirebaseInitialized{false};
    static inline std::atomic<bool> AdmobIsInitialized{false};
    static inline std::atomic<bool> MaxMediationIsInitialized{false};
    static inline std::atomic<bool> GameAnalyticsInitialization{false};
    static inline std::atomic<bool> AdjustInitialization{false};
    static inline std::atomic<bool> AllSDKInitialized{false};

    // ---- scene settings and references ----
    bool tempInTestingMode = false;  // this build's testing switch, stored at start
    host::Ref<AdsManagerBase> adsManager;
    host::Ref<ConsentHandlerBase> gDPRConsentHandler;
    host::Ref<RemoteValuesScript> remotevaluesManager;
    host::Ref<LowMemoryScript> lowMemoryScript;
    host::Ref<AdjustSettings> adjust;
    host::Ref<RandomAdsScript> randomAds;

    // ---- settings that remote configuration overwrites ----
    bool REVIEW_BOOL = false;  // review mode: no ads at all
    static inline std::atomic<bool> SHOW_VERBOSE{false};
    double START_AD_TIME = -1.0;
    double AD_TIME = 20.0;
    double RANDOM_ADS_TIMER = -1.0;
    bool DIRECT_IN_GAME = false;
    std::int64_t ADS_LOADING_STRATEGY = 0;  // kept, read by nothing (content has no 64-bit integers)
    bool AdmobInterOnStart = false;
    double RewardedInterTimer = -1.0;
    bool EnableMaxApplicationAds = false;
    std::string rateus, moregames, privacypolicy;  // link addresses of the build
    std::string IP_Address = "8.8.8.8";  // what CheckInternetPing's probes ping (a public DNS resolver)

    void Fields(host::FieldVisitor& v) override;

    // ---- stored values ----
    // The stored testing flag ("InTestingMode": not 0 is true, absent is false). The value is
    // kept beside the store as well, so that threads other than the main one (the revenue
    // reports, the Adjust client) can ask Print.IsEnabled() without touching the store.
    static bool InTestingMode();
    static void SetInTestingMode(bool value);
    // "SeasionNumber": launches that reached the start-up; absent is 0.
    static int SeassionNumber();
    static void SetSeassionNumber(int value);
    // "InternetDialogueValue": the no-connection dialog is on when it holds 1.
    static bool ShowInternetDialogue();
    static void SetShowInternetDialogue(bool value);

    // ---- start-up ----
    void Awake() override;
    // Once per launch, from the facade: session number + 1, testing flag stored, the start-up
    // sequence and the ads loading sequence started side by side. Returns at once.
    void StartMediationPlugin();
    void InitializeStaticValues();
    void InitializeGDPR();
    void InitialzeFirebase();
    void InitialzeAdmob();
    void InitialzeGameAnalytics();
    void InitialzeMaxMediation();
    void InitialzeAdjust();
    // Logging on or off: the host log as a whole and every service client's own logging.
    void SetVerbose(bool value);
    // The device and services report, once per launch at the end of the proceed check.
    void PluginConfigsSendEvent();
    // Megabytes as whole gigabytes, the remainder dropped (3900 MB is 3).
    static int WholeGigabytes(std::int32_t megabytes);
    // A count-down object named `timerName` that runs `callback` after `seconds` of game time.
    void StartRequestTimeOut(const std::string& timerName, int seconds, std::function<void()> callback);
    // A one-shot probe on a new object named `name`: pings the probe's address and reports
    // connected (answered within 1 s, round trip below 120 ms) or not.
    void CheckInternetPing(const std::string& name, std::function<void(bool connected, int ping)> callback);
    // A short operating-system toast over the activity, posted to the UI thread.
    void ShowToast(const std::string& message);

    // Pausing, resuming and quitting ask AppMetrica to send what it has buffered.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    host::Routine StartInitializingPlugins();
    host::Routine CheckSDKStatusToProceed();
    void SendEventsBuffer();
};

}  // namespace KestrelvaneMediation
