/*
 * Starts the outside services one after another and holds the settings and flags that the other
 * services consult. StartMediationPlugin launches the StartInitializingPlugins coroutine, which
 * begins a service each second and then hands over to CheckSDKStatusToProceed for the splash ad,
 * the internet check and the timed ads. Remote values arrive on their own schedule, overwrite the
 * settings and end in SetVerbose. Failures of the wrapped service calls go to Failed, so one
 * service does not stop those after it. The flags are static and are reset when a run ends.
 */
#include "services/SDKManager.h"

#include <exception>

#include "analytics/AnalyticsManager.h"
#include "analytics/ThreadDispatcher.h"
#include "host/android/OsBridge.h"
#include "host/clients/Services.h"
#include "host/clients/adjust/AdjustClient.h"
#include "host/clients/appmetrica/AppMetricaClient.h"
#include "host/clients/firebase/RemoteConfigClient.h"
#include "host/clients/gameanalytics/GameAnalyticsClient.h"
#include "host/core/ComponentRegistry.h"
#include "host/core/Host.h"
#include "host/core/Log.h"
#include "host/core/Object.h"
#include "host/core/Time.h"
#include "host/prefs/PlayerPrefs.h"
#include "services/AdjustSettings.h"
#include "services/AdsManagerBase.h"
#include "services/ConsentHandlerBase.h"
#include "services/InternetChecker.h"
#include "services/InternetConnectivity.h"
#include "services/LoadingScript.h"
#include "services/LowMemoryScript.h"
#include "services/Print.h"
#include "services/RandomAdsScript.h"
#include "services/RemoteValuesScript.h"
#include "services/RequestTimeOut.h"

namespace KestrelvaneMediation {

HOST_REGISTER_COMPONENT(SDKManager);

using host::clients::Services;

namespace {
constexpr const char* IN_TESTING_MODE_KEY = "InTestingMode";
constexpr const char* SESSION_NUMBER_KEY = "SeasionNumber";
constexpr const char* INTERNET_DIALOGUE_KEY = "InternetDialogueValue";
// Atomic because Print::IsEnabled may ask for the testing flag from any thread.
std::atomic<int> inTestingModeCache{-1};  // -1: not read from the store yet

// A call into an outside service that failed: the error event, and the "Error In" line.
void Failed(const char* operation, const std::exception& e) {
    AnalyticsManager::SendErrorsEvent(std::string(operation) + " : " + e.what());
    Print::Log({Print::error, operation, e.what()});
}
}  // namespace

// Static values would otherwise carry over into a later run in the same process. Setting the cache
// to -1 makes the next InTestingMode call read the store again.
HOST_RESET_AT_RUN_END([] {
    SDKManager::FirebaseInitialized = false;
    SDKManager::AdmobIsInitialized = false;
    SDKManager::MaxMediationIsInitialized = false;
    SDKManager::GameAnalyticsInitialization = false;
    SDKManager::AdjustInitialization = false;
    SDKManager::AllSDKInitialized = false;
    SDKManager::SHOW_VERBOSE = false;
    inTestingModeCache = -1;
});

void SDKManager::Fields(host::FieldVisitor& v) {
    v("tempInTestingMode", tempInTestingMode);
    v("adsManager", adsManager);
    v("gDPRConsentHandler", gDPRConsentHandler);
    v("remotevaluesManager", remotevaluesManager);
    v("lowMemoryScript", lowMemoryScript);
    v("adjust", adjust);
    v("randomAds", randomAds);
    v("REVIEW_BOOL", REVIEW_BOOL);
    v("START_AD_TIME", START_AD_TIME);
    v("AD_TIME", AD_TIME);
    v("RANDOM_ADS_TIMER", RANDOM_ADS_TIMER);
    v("DIRECT_IN_GAME", DIRECT_IN_GAME);
    v("AdmobInterOnStart", AdmobInterOnStart);
    v("RewardedInterTimer", RewardedInterTimer);
    v("EnableMaxApplicationAds", EnableMaxApplicationAds);
    v("rateus", rateus);
    v("moregames", moregames);
    v("privacypolicy", privacypolicy);
    v("IP_Address", IP_Address);
}

// ---- stored values ----

bool SDKManager::InTestingMode() {
    // -1 falls through to the store, 0 answers false and 1 answers true, so after the first call
    // the preferences are no longer touched.
    int cached = inTestingModeCache.load(std::memory_order_acquire);
    if (cached >= 0) return cached != 0;
    // First read of the run: from the store (the main thread reads it before any service runs).
    bool value = host::PlayerPrefs::GetInt(IN_TESTING_MODE_KEY, 0) != 0;
    inTestingModeCache.store(value ? 1 : 0, std::memory_order_release);
    return value;
}

// Writes the store and the cache together; changing the preference alone would go unnoticed once
// the cache is filled.
void SDKManager::SetInTestingMode(bool value) {
    host::PlayerPrefs::SetInt(IN_TESTING_MODE_KEY, value ? 1 : 0);
    inTestingModeCache.store(value ? 1 : 0, std::memory_order_release);
}

int SDKManager::SeassionNumber() { return host::PlayerPrefs::GetInt(SESSION_NUMBER_KEY, 0); }
void SDKManager::SetSeassionNumber(int value) { host::PlayerPrefs::SetInt(SESSION_NUMBER_KEY, value); }

// Only a stored 1 means true; an absent key counts as false.
bool SDKManager::ShowInternetDialogue() { return host::PlayerPrefs::GetInt(INTERNET_DIALOGUE_KEY, 0) == 1; }
void SDKManager::SetShowInternetDialogue(bool value) { host::PlayerPrefs::SetInt(INTERNET_DIALOGUE_KEY, value ? 1 : 0); }

// ---- start-up ----

void SDKManager::Awake() {
    // Service callbacks can be brought to the main thread before any service starts.
    ThreadDispatcher::Initialize();
}

// The order matters: the session number is raised first, so the splash ad later sees this
// session's number, 1 on a first launch. The testing flag must be stored before the coroutine
// starts, because logging and the Adjust environment depend on it. Ad loading is requested right
// away, without waiting for the services to be started.
void SDKManager::StartMediationPlugin() {
    SetSeassionNumber(SeassionNumber() + 1);
    SetInTestingMode(tempInTestingMode);
    StartCoroutine(StartInitializingPlugins());
    if (AdsManagerBase* ads = adsManager.Get()) ads->StartLoadingAds();
}

void SDKManager::InitializeStaticValues() { SetInTestingMode(tempInTestingMode); }

void SDKManager::InitializeGDPR() {
    if (ConsentHandlerBase* consent = gDPRConsentHandler.Get()) consent->StartGDPRConsentInitialization();
}

void SDKManager::InitialzeFirebase() {
    if (RemoteValuesScript* remote = remotevaluesManager.Get()) remote->ConfigFireBase();
}

host::Routine SDKManager::StartInitializingPlugins() {
    // Six waits follow, so about six seconds of game time pass before the proceed check starts.
    const host::WaitForSeconds second{1.0f};  // one wait, reused for every step

    startloadtime = host::Time::time();
    AllSDKInitialized = false;
    Print::Log({Print::sdk, "Initializing......."});
    // Only starts the fetch chain. The steps below may run before the server's values arrive and
    // then use the local ones.
    InitialzeFirebase();
    co_await second;

    InitializeGDPR();
    co_await second;

    InitialzeAdmob();
    co_await second;

    InitialzeGameAnalytics();
    co_await second;

    InitialzeMaxMediation();
    co_await second;

    InitialzeAdjust();
    co_await second;

    // Means that every step has been run, not that every service started; the separate flags tell
    // that.
    AllSDKInitialized = true;
    StartCoroutine(CheckSDKStatusToProceed());
    host().ReclaimUnusedMemory();
}

void SDKManager::InitialzeAdmob() {
    AdsManagerBase* ads = adsManager.Get();
    // Without an ads manager or on a device it rejects, the network is left unstarted and the flag
    // is put to false.
    if (!ads || !ads->IsDeviceValid()) {
        AdmobIsInitialized = false;
        return;
    }
    try {
        // A throw is reported and leaves the flag as it was.
        ads->InitializeAdmob();  // the flag is set when the network reports completion
    } catch (const std::exception& e) {
        Failed("InitialzeAdmob", e);
    }
}

void SDKManager::InitialzeGameAnalytics() {
    try {
        auto& ga = Services::GameAnalytics();
        ga.Initialize();
        ga.SubscribeMaxImpressions();
        // Reached only if both calls above returned; if either throws, the flag keeps its earlier
        // value.
        GameAnalyticsInitialization = true;
    } catch (const std::exception& e) {
        Failed("InitialzeGameAnalytics", e);
    }
}

void SDKManager::InitialzeMaxMediation() {
    AdsManagerBase* ads = adsManager.Get();
    // Asks for more than the Admob step: the device must also pass IsDeviceAbove2GB. A device that
    // fails only this test still gets Admob.
    if (!ads || !ads->IsDeviceValid() || !ads->IsDeviceAbove2GB()) {
        MaxMediationIsInitialized = false;
        return;
    }
    try {
        ads->InitializeMaxMediation();
    } catch (const std::exception& e) {
        Failed("InitialzeMaxMediation", e);
    }
}

void SDKManager::InitialzeAdjust() {
    AdjustSettings* settings = adjust.Get();
    if (!settings) {
        // Without its settings the client cannot be configured: it stays unstarted.
        Print::Log({Print::error, "InitialzeAdjust", "no Adjust settings on the services object"});
        return;
    }
    using host::clients::AdjustEnvironment;
    // Written back to the settings object, from which the configuration below is filled, so the
    // two agree.
    settings->environment = InTestingMode() ? AdjustEnvironment::Sandbox : AdjustEnvironment::Production;
    Print::Log({Print::sdk, "Adjust Environment", settings->environment == AdjustEnvironment::Sandbox ? "Sandbox" : "Production"});
    try {
        host::clients::AdjustConfig config;
        config.AppToken = settings->appToken;
        config.Environment = settings->environment;
        // The level is a plain integer in the settings and may have been changed by SetVerbose, if
        // the remote values arrived before this step.
        config.LogLevel = static_cast<host::clients::AdjustLogLevel>(settings->logLevel);
        Services::Adjust().Start(config);
        AdjustInitialization = true;
    } catch (const std::exception& e) {
        Failed("InitialzeAdjust", e);
    }
}

// The loading screen is tested twice, before and after the splash ad. If it is in use throughout,
// the timed ads are armed after 1 + 0.5 = 1.5 seconds; if it never is, after 0.5 + 0.5 = 1. Should
// it close in between, both outer waits apply and the total is 2.
host::Routine SDKManager::CheckSDKStatusToProceed() {
    if (LoadingScript::InUse()) co_await host::WaitForSecondsRealtime{1.0f};
    if (AllSDKInitialized) {
        AdsManagerBase* ads = adsManager.Get();
        if (ads) ads->ResetTimerOnStartAdTime();
        // Skipped unless the consent handler reports itself initialized at this moment; the call
        // is not repeated later in this routine.
        if (ConsentHandlerBase* consent = gDPRConsentHandler.Get(); consent && consent->initialized) consent->ConsentCallBack();
        if (Print::IsEnabled()) {
            Print::DisplayMessage({Print::sdk, "All Plugins", "True"});
            Print::DisplayMessage({Print::sdk, "Session Number", std::to_string(SeassionNumber())});
            AnalyticsManager::PrintGAConfigValues();
        }
        co_await host::WaitForSeconds{0.5f};
        ads = adsManager.Get();  // looked up again: half a second has passed
        // AdmobInterOnStart is read only now, so a remote value that has arrived by this time
        // counts.
        if (ads) ads->ShowSplashAd(SeassionNumber(), AdmobInterOnStart);
        InternetChecker::StartCheckingInternetConnection = true;
        finishloadtime = host::Time::time();
    }
    if (!LoadingScript::InUse()) co_await host::WaitForSecondsRealtime{0.5f};
    // Outside the block above, so the timer is armed whichever way the check went. It takes the
    // period in force at this moment.
    if (RandomAdsScript* timed = randomAds.Get()) timed->StartTimerFunction();
    PluginConfigsSendEvent();
}

// Each check gets a new object of its own. The address is copied from this component before the
// check starts, so a later change does not affect a check already begun.
void SDKManager::CheckInternetPing(const std::string& name, std::function<void(bool connected, int ping)> callback) {
    host::Object& object = host().CreateObject(name);
    auto& probe = object.AddComponent<InternetConnectivity>();
    probe.IP_Address = IP_Address;
    probe.CheckInternetConnection(1.0f, 120, std::move(callback));
}

// Passes one switch on to each service. RemoteValuesScript calls it after the listeners have
// stored the fetched ShowVerbose. The service calls have separate try blocks, so a service that
// throws does not keep the rest from getting the new level.
void SDKManager::SetVerbose(bool value) {
    host::Log::SetEnabled(value);
    if (AdsManagerBase* ads = adsManager.Get()) {
        try {
            ads->SetMediationVerbose(value);
        } catch (const std::exception& e) {
            Failed("SetVerbose", e);
        }
    }
    try {
        Services::GameAnalytics().SetLogging(value, value, value);
    } catch (const std::exception& e) {
        Failed("SetVerbose", e);
    }
    // Only the stored setting changes here; InitialzeAdjust reads it when it starts the client.
    if (AdjustSettings* settings = adjust.Get())
        settings->logLevel = static_cast<int>(value ? host::clients::AdjustLogLevel::Verbose : host::clients::AdjustLogLevel::Suppress);
    try {
        // Switching off still lets Firebase errors through, unlike the Adjust level above, which
        // becomes Suppress.
        Services::FirebaseApp().SetLogLevel(value ? host::clients::FirebaseLogLevel::Verbose : host::clients::FirebaseLogLevel::Error);
    } catch (const std::exception& e) {
        Failed("SetVerbose", e);
    }
}

void SDKManager::StartRequestTimeOut(const std::string& timerName, int seconds, std::function<void()> callback) {
    // The returned timer is not kept: it sits on its own object and removes itself when it has
    // finished.
    RequestTimeOut::Create(timerName, seconds, std::move(callback));
}

void SDKManager::ShowToast(const std::string& message) {
    host::android::OsBridge* bridge = host::android::OsBridge::Current();
    // Without a bridge the message is dropped, and only the log tells of it.
    if (!bridge) {
        Print::Log({Print::error, "Toast", "no activity to show a toast over"});
        return;
    }
    bridge->ShowToast(message);
}

// Hands over buffered analytics events while the process is still running; a failure is reported
// and does not reach the host's pause or quit handling.
void SDKManager::SendEventsBuffer() {
    try {
        Services::AppMetrica().SendEventsBuffer();
    } catch (const std::exception& e) {
        Failed("SendEventsBuffer", e);
    }
}

// The argument is ignored, so the buffer is sent whichever state is reported.
void SDKManager::OnApplicationPause(bool) { SendEventsBuffer(); }
void SDKManager::OnApplicationQuit() { SendEventsBuffer(); }

}  // namespace KestrelvaneMediation
