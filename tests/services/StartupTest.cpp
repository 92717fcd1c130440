// The services start-up: six steps one second of game time apart, the readiness flags, the
// proceed check with and without the progress bar, the stored session and testing values, the
// device memory rules and the flush at pause and quit.

#include "tests/services/StartupFixture.h"

#include "host/android/OsBridge.h"
#include "services/RequestTimeOut.h"

using KestrelvaneMediation::SDKManager;

namespace {

// Gives the time of the first matching call, so a client that repeats an operation is judged by
// its earliest one. With no match it gives -1, which is far from the expected 3 s and 5 s and so
// fails the check instead of passing unnoticed.
double CallTime(const RecordingClients& clients, const std::string& client, const std::string& op,
                const std::vector<std::pair<std::string, double>>& times) {
    for (auto& [name, t] : times)
        if (name == client + "." + op) return t;
    return -1;
}

}  // namespace

class Startup : public StartupFixture {};

// The order and times of the steps are read from three places: the remote trace, the ads fake's
// own records, and the calls this test stamps frame by frame.
TEST_F(Startup, StepsRunOneSecondApartAndAllAreStartedAtSixSeconds) {
    Launch();
    sdk->StartMediationPlugin();

    // Each service's start, with the game time of the frame in which it happened.
    std::vector<std::pair<std::string, double>> seen;
    double allAt = -1;
    // Runs to 8 s, two seconds past the last step, so a late step shows up as a wrong time and not
    // as a missing one.
    while (host::Time::time() < 8) {
        // Only calls added during this frame are stamped, with the clock as it stands after the
        // step. A stamp can therefore be up to one frame late, 1/60 s or about 0.017 s, which is
        // why the checks allow 0.02.
        const std::size_t before = clients.Calls().size();
        host->Step(1.0 / 60);
        const auto calls = clients.Calls();
        for (std::size_t i = before; i < calls.size(); ++i) seen.emplace_back(calls[i].Client + "." + calls[i].Op, host::Time::time());
        // The flag stays true once set, so the test on allAt keeps the first frame in which it was
        // seen.
        if (allAt < 0 && SDKManager::AllSDKInitialized) allAt = host::Time::time();
    }

    // Step 1 asked Remote Config at once (its dependency check), the rest at 2..5 s.
    auto remoteCalls = trace.Records("remote");
    ASSERT_FALSE(remoteCalls.empty());
    EXPECT_EQ(remoteCalls.front()["op"], "checkDependencies");
    EXPECT_NEAR(remoteCalls.front()["t"].get<double>(), 0, 0.02);
    ASSERT_NE(ads->Find("StartLoadingAds"), nullptr);
    EXPECT_NEAR(ads->Find("StartLoadingAds")->at, 0, 0.02);
    struct Step {
        const char* what;
        double at;
    };
    const Step steps[] = {{"InitializeAdmob", 2}, {"InitializeMaxMediation", 4}};
    for (const Step& s : steps) {
        ASSERT_NE(ads->Find(s.what), nullptr) << s.what;
        EXPECT_NEAR(ads->Find(s.what)->at, s.at, 0.02) << s.what;
    }
    EXPECT_NEAR(CallTime(clients, "gameanalytics", "initialize", seen), 3, 0.02);
    EXPECT_NEAR(CallTime(clients, "adjust", "start", seen), 5, 0.02);
    EXPECT_NEAR(allAt, 6, 0.02);
    EXPECT_TRUE(SDKManager::GameAnalyticsInitialization);
    EXPECT_TRUE(SDKManager::AdjustInitialization);
    EXPECT_NEAR(sdk->startloadtime, 0, 0.02);
}

TEST_F(Startup, AllAreStartedAtSixSecondsEvenWhenNoServiceAnswers) {
    host::clients::RemoteConfigProfile silent;
    silent.Latency = 1000;  // Firebase never answers within the test
    Launch(silent);
    // The profile goes in through Launch, but memory and the Adjust client are changed after it
    // and before StartMediationPlugin, so that the steps already see them.
    device.SystemMemoryMB = 512;  // neither ad network starts
    sdk->adjust = nullptr;        // nor Adjust
    sdk->StartMediationPlugin();
    // The readiness flag means that every step has had its turn, not that any service is up. It
    // still comes at 6 s although the four service flags below stay false.
    EXPECT_NEAR(RunUntil([] { return SDKManager::AllSDKInitialized.load(); }), 6, 0.02);
    EXPECT_FALSE(SDKManager::FirebaseInitialized);
    EXPECT_FALSE(SDKManager::AdmobIsInitialized);
    EXPECT_FALSE(SDKManager::MaxMediationIsInitialized);
    EXPECT_FALSE(SDKManager::AdjustInitialization);
}

TEST_F(Startup, TheProceedCheckAsksForTheStartUpAdAfterPrimingTheCoolDown) {
    struct Case {
        bool bar;
        double splashAt;  // 6 s, then 1 s of real time with the bar, then 0.5 s
    };
    // The sums are 6 + 0.5 = 6.5 s without the bar and 6 + 1 + 0.5 = 7.5 s with it.
    for (const Case c : {Case{false, 6.5}, Case{true, 7.5}}) {
        SCOPED_TRACE(c.bar ? "with the progress bar" : "without it");
        Launch({}, c.bar);
        sdk->StartMediationPlugin();
        const double at = RunUntil([this] { return ads->Find("ShowSplashAd") != nullptr; });
        EXPECT_NEAR(at, c.splashAt, 0.02);
        const auto* reset = ads->Find("ResetTimerOnStartAdTime");
        ASSERT_NE(reset, nullptr);
        // The cool-down is primed half a second ahead of the ad, at 6 s without the bar and 7 s
        // with it. Asking for the ad also closes the load time, hence finishloadtime equals the
        // ad's own time.
        EXPECT_NEAR(reset->at, c.splashAt - 0.5, 0.02);
        EXPECT_NEAR(sdk->finishloadtime, c.splashAt, 0.02);
    }
}

TEST_F(Startup, TheRealTimeWaitOfTheBarDoesNotStretchWithTheGameClock) {
    Launch({}, true);
    sdk->StartMediationPlugin();
    RunUntil([] { return SDKManager::AllSDKInitialized.load(); });
    // Slowed only after step 6, because the six steps wait in game time and would stretch with it.
    // A wait of 1 s in game time would now last 2 s of real time, so the 1.0 expected below tells
    // the two clocks apart.
    host->Clocks().timeScale = 0.5f;  // game time now runs at half speed
    // The loop below gives up after 5 s of real time, so a reset that never comes fails the check
    // and does not hang the test.
    const double start = host::Time::realtimeSinceStartup();
    while (!ads->Find("ResetTimerOnStartAdTime") && host::Time::realtimeSinceStartup() < start + 5) host->Step(1.0 / 60);
    EXPECT_NEAR(host::Time::realtimeSinceStartup() - start, 1.0, 0.02);
}

TEST_F(Startup, SessionsAreCountedAndTheStartUpAdIsToldWhichOneThisIs) {
    // Each pass is a new launch over the same stored preferences, which is what lets the count go
    // 1, 2, 3. The static getter, the stored value and the number handed to the ad must all agree.
    for (int session = 1; session <= 3; ++session) {
        Launch();
        sdk->AdmobInterOnStart = true;
        sdk->StartMediationPlugin();
        EXPECT_EQ(SDKManager::SeassionNumber(), session);
        EXPECT_EQ(host::PlayerPrefs::GetInt("SeasionNumber", -1), session);
        RunUntil([this] { return ads->Find("ShowSplashAd") != nullptr; });
        EXPECT_EQ(ads->splashSession, session);
        EXPECT_TRUE(ads->splashServerValue);
    }
}

TEST_F(Startup, TheBuildsTestingSwitchIsStoredAtStart) {
    for (bool testing : {true, false}) {
        // Remote values would switch the log off (their verbose switch is off) before step 6.
        host::clients::RemoteConfigProfile silent;
        silent.Latency = 1000;
        Launch(silent);
        sdk->tempInTestingMode = testing;
        sdk->StartMediationPlugin();
        // Read before any frame has run, so the switch has to be stored inside
        // StartMediationPlugin itself. The default of -1 tells a missing value from a stored 0.
        EXPECT_EQ(host::PlayerPrefs::GetInt("InTestingMode", -1), testing ? 1 : 0);
        EXPECT_EQ(SDKManager::InTestingMode(), testing);
        // The Adjust environment follows it.
        RunFor(5.1);
        // By 5.1 s step 5 has started Adjust and step 6 has not yet run. The log line must be
        // there in the testing pass and absent in the other.
        EXPECT_EQ(adjust->environment, testing ? host::clients::AdjustEnvironment::Sandbox : host::clients::AdjustEnvironment::Production);
        EXPECT_EQ(Logged(std::string("SDK Initialization : Adjust Environment : ") + "Sandbox"), testing);
    }
}

TEST_F(Startup, DeviceMemoryDecidesWhichAdNetworksStart) {
    struct Case {
        int memoryMB;
        bool above2GBSwitch;
        bool admob, max;
    };
    // The values sit on both sides of each limit. With the switch on, AdMob needs more than 1024
    // MB and MAX more than 2048 MB, so 2048 starts AdMob alone and 2049 starts both. With it off,
    // both need just more than 1024 MB.
    const Case cases[] = {
        {1024, true, false, false}, {1025, true, true, false}, {2048, true, true, false},
        {2049, true, true, true},   {1024, false, false, false}, {1025, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.memoryMB) + " MB, above-2-GB switch " + (c.above2GBSwitch ? "on" : "off"));
        Launch();
        device.SystemMemoryMB = c.memoryMB;
        ads->DeviceAbove2GB = c.above2GBSwitch;
        sdk->StartMediationPlugin();
        RunFor(6.1);
        EXPECT_EQ(ads->Find("InitializeAdmob") != nullptr, c.admob);
        EXPECT_EQ(ads->Find("InitializeMaxMediation") != nullptr, c.max);
        EXPECT_EQ(SDKManager::AdmobIsInitialized.load(), c.admob);
        EXPECT_EQ(SDKManager::MaxMediationIsInitialized.load(), c.max);
        // Holds for 1024 MB too, where neither network starts: a skipped network must not hold up
        // the rest of the start-up.
        EXPECT_TRUE(SDKManager::AllSDKInitialized);
    }
}

TEST_F(Startup, PauseResumeAndQuitAskAppMetricaToSendItsBuffer) {
    Launch();
    host->NotifyPause(true);
    host->NotifyPause(false);
    host->NotifyQuit();
    int sends = 0;
    // Each comparison adds 0 or 1. The count covers everything since launch, so the 3 means one
    // send for each notification and none besides.
    for (auto& c : clients.Calls()) sends += c.Client == "appmetrica" && c.Op == "sendEventsBuffer";
    EXPECT_EQ(sends, 3);
}

TEST_F(Startup, SetVerboseSwitchesTheLogAndEveryClientsLogging) {
    Launch();
    SDKManager::SetInTestingMode(true);
    sdk->SetVerbose(false);
    host::Log::Info("a line nobody should see");
    EXPECT_TRUE(Lines().empty());  // silenced even though the testing build keeps Print on
    EXPECT_EQ(adjust->logLevel, 7);
    EXPECT_EQ(remote->LogLevel(), host::clients::FirebaseLogLevel::Error);
    EXPECT_NE(ads->Find("MediationQuiet"), nullptr);

    sdk->SetVerbose(true);
    EXPECT_EQ(adjust->logLevel, 1);
    EXPECT_EQ(remote->LogLevel(), host::clients::FirebaseLogLevel::Verbose);
    EXPECT_NE(ads->Find("MediationVerbose"), nullptr);
    const auto calls = clients.Calls();
    ASSERT_FALSE(calls.empty());
    // Compares the very last recorded call, so SetVerbose must reach GameAnalytics after any other
    // client whose calls are recorded here.
    EXPECT_EQ(calls.back(), (RecordedCall{"gameanalytics", "setLogging",
                                          {{"infoLogBuild", true}, {"infoLogEditor", true}, {"verboseLogBuild", true}}}));
}

TEST_F(Startup, ARequestTimeOutRunsItsCallbackOnceThenGoes) {
    Launch();
    struct Case {
        int seconds;
        double firesAt;  // 0 s: the next frame
    };
    for (const Case c : {Case{0, 1.0 / 60}, Case{2, 2}}) {
        SCOPED_TRACE(c.seconds);
        const double start = host::Time::time();
        int fired = 0;
        double firedAt = -1;
        sdk->StartRequestTimeOut("Timer", c.seconds, [&] {
            ++fired;
            firedAt = host::Time::time() - start;
        });
        // The timer's object exists as soon as the call returns, before any frame has run.
        ASSERT_NE(host->Find("Timer"), nullptr);
        // One second beyond the due time gives a repeating timer room to fire again, which would
        // make the count 2. The object must be gone afterwards, as the next case reuses its name.
        RunFor(c.seconds + 1);
        EXPECT_EQ(fired, 1);
        EXPECT_NEAR(firedAt, c.firesAt, 0.02);
        EXPECT_EQ(host->Find("Timer"), nullptr);
    }
}

TEST_F(Startup, TheLoadingBarFillsSlowlyUntilEveryServiceStartedThenQuickly) {
    Launch();
    host::Object& ui = host->CreateObject("Bar");
    auto& image = ui.AddComponent<host::Image>();
    auto& text = ui.AddComponent<host::Text>();
    // Starts from a part-filled bar so that the 0% below proves that Start empties it.
    image.SetFillAmount(0.7f);
    auto& bar = ui.AddComponent<KestrelvaneMediation::LoadingScript>();
    bar.LoadingFillImage = &image;
    bar.LoadingFillText = &text;
    bar.IsUsingLoading = true;
    host->Step(1.0 / 60);  // Start: empty bar
    EXPECT_EQ(text.text(), "0%");
    // While services are pending the bar gains 0.1 a second: 3 s give 0.3. Once the flag is up it
    // gains 1 a second: 0.5 s takes 0.3 to 0.8, and a further second would reach 1.8 but stops at
    // 1.
    RunFor(3);
    EXPECT_NEAR(image.fillAmount(), 0.3, 0.01);
    EXPECT_EQ(text.text(), "30%");
    // Set by hand, since StartMediationPlugin is not called here and no step would raise it.
    SDKManager::AllSDKInitialized = true;
    RunFor(0.5);
    EXPECT_NEAR(image.fillAmount(), 0.8, 0.01);
    RunFor(1);
    EXPECT_EQ(image.fillAmount(), 1.0f);  // never past full
    EXPECT_EQ(text.text(), "100%");
}

TEST_F(Startup, AToastGoesToTheOperatingSystemsUiThreadOrIsReportedWhenThereIsNone) {
    Launch();
    SDKManager::SetInTestingMode(true);
    sdk->ShowToast("No Video Available");
    EXPECT_TRUE(Logged("Error In : Toast : no activity to show a toast over"));

    // The bridge is added only after the first toast, so the same call is seen first without an
    // activity and then with one. The toast is read back after a frame has run.
    auto& bridge = host->AddSystem<host::android::OsBridge>(*timeline);
    sdk->ShowToast("No Video Available");
    host->Step(1.0 / 60);
    ASSERT_EQ(bridge.Toasts().size(), 1u);
    EXPECT_EQ(bridge.Toasts()[0].Text, "No Video Available");
}
