// MaxManager's network start-up and ready steps, against the sandbox network.

#include "tests/ads/MaxFixture.h"

#include "services/SDKManager.h"

using KestrelvaneMediation::SDKManager;

namespace {
// Keeps the order of the records, so comparing the result with a list checks the sequence and also
// fails on an extra or a missing call.
std::vector<std::string> Ops(const std::vector<nlohmann::json>& records) {
    std::vector<std::string> ops;
    for (auto& r : records) ops.push_back(r["op"]);
    return ops;
}
}  // namespace

class MaxStartup : public MaxFixture {};

TEST_F(MaxStartup, ATestingBuildRegistersTheAdvertisingIdBeforeTheKeyAndNeverWritesTheKey) {
    // Network and services are set up separately instead of through Started, which would step past
    // the moment before the ready answer.
    Network();
    auto& m = Services();
    m.InitializeMaxMediation();
    EXPECT_FALSE(SDKManager::MaxMediationIsInitialized);
    // All five calls are made inside InitializeMaxMediation, with no frame stepped. The callback
    // is registered first so that the ready answer has someone to receive it.
    EXPECT_EQ(Ops(Ads()), (std::vector<std::string>{"setInitializedCallback", "setTestDevices", "setSdkKey",
                                                    "setInvokeEventsOnMainThread", "initialize"}));
    EXPECT_EQ(Ads("setTestDevices")[0]["ids"], nlohmann::json::array({device.AdvertisingId}));
    EXPECT_EQ(Ads("setInvokeEventsOnMainThread")[0]["onMainThread"], false);
    EXPECT_TRUE(LogHas("Analytics Call : gadId : " + device.AdvertisingId));

    Run(1.0);
    EXPECT_TRUE(SDKManager::MaxMediationIsInitialized);
    EXPECT_EQ(Ads("callback", "initialized").size(), 1u);

    // The network works on its own thread. Rows still queued there would escape the search below,
    // so they are written out first.
    network->Worker().Flush();
    for (auto& row : store->Query({}))
        EXPECT_EQ(row.Args.find(m.MaxSdkKey), std::string::npos) << row.Op << " " << row.Args;
    // Here the whole trace is read, not just its ads records, so a leak through another channel
    // would be found too.
    for (auto& r : trace.Records()) EXPECT_EQ(r.dump().find(m.MaxSdkKey), std::string::npos) << r.dump();
    for (auto& line : Lines()) EXPECT_EQ(line.find(m.MaxSdkKey), std::string::npos) << line;
}

// Registration needs both a testing build and an identifier. The error line is expected in the one
// case where a testing build looks for an identifier and finds none.
struct TestDeviceCase {
    const char* name;
    bool testingBuild;
    std::string advertisingId;
    bool registered;
    bool idErrorLogged;
};

class MaxTestDevice : public MaxFixture, public ::testing::WithParamInterface<TestDeviceCase> {};

TEST_P(MaxTestDevice, IsRegisteredOnlyInATestingBuildWithAnIdentifier) {
    const auto& c = GetParam();
    Logging(true);  // logging on to see the lines; the testing switch is set below
    // The device facts were bound by address in SetUp, so a change made here is seen when start-up
    // reads the identifier.
    device.AdvertisingId = c.advertisingId;
    Network();
    auto& m = Services();
    SDKManager::SetInTestingMode(c.testingBuild);
    // Set after the testing switch, so that the lines are visible in the release case as well and
    // a missing error line means it was not written.
    SDKManager::SHOW_VERBOSE = true;
    m.InitializeMaxMediation();
    EXPECT_EQ(Ads("setTestDevices").size(), c.registered ? 1u : 0u);
    EXPECT_EQ(LogHas("Error In : GetAndroidAdvertiserId"), c.idErrorLogged);
    // Start-up goes on either way.
    Run(1.0);
    EXPECT_TRUE(SDKManager::MaxMediationIsInitialized);
}

INSTANTIATE_TEST_SUITE_P(Cases, MaxTestDevice,
                         ::testing::Values(TestDeviceCase{"TestingWithId", true, "38400000-8cf0-11bd-b23e-10b96e40000d", true, false},
                                           TestDeviceCase{"TestingWithoutId", true, "", false, true},
                                           TestDeviceCase{"ReleaseWithId", false, "38400000-8cf0-11bd-b23e-10b96e40000d", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MaxStartup, AdsRemovedBeforeReadyHooksOnlyTheRewardedVideo) {
    // Has to be set before Started, because the adapters are hooked when the network reports
    // ready. A change after that would come too late for this test.
    policy.removed = true;
    auto& m = Started();
    m.LoadInterstitial();
    m.LoadRewardedAd();
    m.LoadBanner(KestrelvaneMediation::BannerSize::Adaptive);
    Run(2.0);
    // The network answered every format ...
    EXPECT_EQ(Ads("callback", "loaded").size(), 3u);
    // ... but only the rewarded video's answer was received.
    EXPECT_TRUE(rewarded->callbackreceived);
    EXPECT_FALSE(interstitial->callbackreceived);
    EXPECT_FALSE(banner->callbackreceived);
    EXPECT_FALSE(banner->isloaded);
}

TEST_F(MaxStartup, TheDebuggerPanelFollowsTheSwitchAndTheDebuggerOpensWhenReady) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        // The trace lasts for the whole test, so each pass clears it to count its own debugger
        // calls.
        trace.ClearRecords();
        Network();
        auto& m = Services();
        host::Object& canvas = host->CreateObject("MaxDebuggerCanvas");
        // The panel starts in the opposite state, so finding it equal to the switch afterwards
        // proves that start-up changed it, in both directions.
        canvas.SetActive(!on);
        m.MaxDebuggerCanvas = &canvas;
        m.ShowMaxDebugger = on;
        m.InitializeMaxMediation();
        // Checked before any frame is stepped: the debugger must wait for the ready answer and not
        // open with the request.
        EXPECT_TRUE(Ads("showDebugger").empty());
        Run(1.0);
        EXPECT_EQ(canvas.activeSelf(), on);
        EXPECT_EQ(Ads("showDebugger").size(), on ? 1u : 0u);
        // Both objects are removed and a frame is stepped before the next pass creates new ones
        // with the same names.
        host::Destroy(m.gameObject());
        host::Destroy(canvas);
        Run(FRAME);
    }
}

TEST_F(MaxStartup, AStartWithoutANetworkIsReportedAndLeavesTheNetworkUnready) {
    auto& m = Services();  // no network client bound
    // The call has to return normally without a network. Nothing here catches an exception, so one
    // that escaped would fail the test.
    m.InitializeMaxMediation();
    Run(1.0);
    EXPECT_FALSE(SDKManager::MaxMediationIsInitialized);
    // The failure is looked for among the analytics calls, in any client's arguments, and matched
    // by its fixed beginning because the rest of the message may vary.
    bool reported = false;
    for (auto& call : clients.Calls())
        if (call.Args.dump().find("Error On MaxSdk.InitializeSdk: ") != std::string::npos) reported = true;
    EXPECT_TRUE(reported);
    // Nothing loads on an unready network.
    EXPECT_FALSE(m.IsInterstitialLoaded());
    EXPECT_FALSE(m.IsBannerLoaded());
}
