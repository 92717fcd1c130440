// The sandbox mediation network: its profile, one ad per unit, answers on its own thread, and
// rows that the events summary reads back.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "app/EventsSummary.h"
#include "host/clients/AdOverlay.h"
#include "host/clients/SandboxProfile.h"
#include "host/clients/SandboxTimeline.h"
#include "host/clients/max/SandboxMax.h"
#include "tests/prefs/TempDir.h"

namespace host::clients {
namespace {

// One rejected profile; message is the start of the expected error text, not necessarily all of
// it.
struct ProfileErrorCase {
    const char* json;
    const char* message;
};

class MaxProfileErrors : public ::testing::TestWithParam<ProfileErrorCase> {};

TEST_P(MaxProfileErrors, NameTheMemberAndWhatWasExpected) {
    try {
        SandboxProfile::FromJson(nlohmann::json::parse(GetParam().json));
        // FAIL() records the failure and returns from the test, so an accepted profile does not
        // end up in the catch below.
        FAIL() << "accepted " << GetParam().json;
    } catch (const std::invalid_argument& e) {
        // rfind with position 0 can only match at the start, so this is a prefix test. Text after
        // the expected words is allowed, but the member's path must come first.
        EXPECT_EQ(std::string(e.what()).rfind(GetParam().message, 0), 0u) << e.what();
    }
}

// Each row breaks one rule: a wrong JSON type at the top and on a member, a fraction above 1, a
// negative duration, a maximum of 1 below a minimum of 2, and a fractional error code.
INSTANTIATE_TEST_SUITE_P(
    Cases, MaxProfileErrors,
    ::testing::Values(ProfileErrorCase{R"({"max": []})", "sandbox.max: expected an object, found array"},
                      ProfileErrorCase{R"({"max": {"initLatency": "soon"}})", "sandbox.max.initLatency: expected a number, found string"},
                      ProfileErrorCase{R"({"max": {"Interstitial": {"fill": 1.5}}})", "sandbox.max.Interstitial.fill: expected a number from 0 to 1"},
                      ProfileErrorCase{R"({"max": {"Rewarded": {"showSeconds": -1}}})", "sandbox.max.Rewarded.showSeconds: expected 0 or more"},
                      ProfileErrorCase{R"({"max": {"Banner": {"latencyMin": 2, "latencyMax": 1}}})", "sandbox.max.Banner.latencyMax: expected at least latencyMin"},
                      ProfileErrorCase{R"({"max": {"SqaureBanner": {"errorCode": 2.5}}})", "sandbox.max.SqaureBanner.errorCode: expected an integer"}));

// Covers the mapping from JSON keys to fields. The key "SqaureBanner" fills the Mrec entry, so its
// spelling is part of the format, and the number -1009 becomes MaxErrorCode::NoNetwork. Banner is
// absent from the text and DisplayLatency is not named, so both show that defaults survive a
// partial profile.
TEST(MaxProfile, ReadsEveryValueAndLeavesTheOthersAtTheirDefaults) {
    const auto p = SandboxProfile::FromJson(nlohmann::json::parse(R"({"max": {
        "initLatency": 2, "seed": 9,
        "Interstitial": {"fill": 0.25, "latencyMin": 1, "latencyMax": 3, "errorCode": -1009, "errorMessage": "offline",
                         "showFailure": 0.5, "revenue": 0.02, "networkName": "Mintegral", "showSeconds": 7},
        "SqaureBanner": {"refreshSeconds": 30}, "Rewarded": {"rewardSeconds": 6}}})")).Max;
    EXPECT_EQ(p.InitLatency, 2);
    EXPECT_EQ(p.Seed, 9u);
    const auto& i = p[MaxFormat::Interstitial];
    EXPECT_EQ(i.Fill, 0.25);
    EXPECT_EQ(i.LatencyMin, 1);
    EXPECT_EQ(i.LatencyMax, 3);
    EXPECT_EQ(i.ErrorCode, MaxErrorCode::NoNetwork);
    EXPECT_EQ(i.ErrorMessage, "offline");
    EXPECT_EQ(i.ShowFailure, 0.5);
    EXPECT_EQ(i.Revenue, 0.02);
    EXPECT_EQ(i.NetworkName, "Mintegral");
    EXPECT_EQ(i.ShowSeconds, 7);
    EXPECT_EQ(p[MaxFormat::Mrec].RefreshSeconds, 30);
    EXPECT_EQ(p[MaxFormat::Rewarded].RewardSeconds, 6);
    EXPECT_EQ(p[MaxFormat::Banner].Fill, 1.0);
    EXPECT_EQ(p.DisplayLatency, MaxProfile{}.DisplayLatency);
}

// What the network's listeners heard, from its thread.
struct Heard {
    // Guards both vectors: the listeners append on the network's thread while the test reads on
    // its own.
    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;
    void Add(std::string e) {
        std::lock_guard lock(mutex);
        events.push_back(std::move(e));
        threads.push_back(std::this_thread::get_id());
    }
    // Returns a copy made under the lock, so the caller can compare it while further events
    // arrive.
    std::vector<std::string> Events() {
        std::lock_guard lock(mutex);
        return events;
    }
};

class SandboxMaxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Equal bounds remove the randomness from the load latency: a load asked for at 1 is
        // answered at 1.5. Tests that need other profile values set them before Start(), which
        // hands the profile to the network.
        for (auto& f : profile.Formats) f.LatencyMin = f.LatencyMax = 0.5;
        store = EventStore::Open(dir.Path());
    }
    // Builds the network, subscribes before initializing so that no event is missed, then moves
    // the clock to 1, by which time the tests count on the network having started. Times in the
    // tests that call this therefore count from 1. Only the Interstitial format has a listener, so
    // events of other formats would not show up in heard.
    SandboxMax& Start() {
        network = std::make_unique<SandboxMax>(timeline, *store, overlay, profile);
        MaxListener l;
        l.OnAdLoaded = [this](const std::string& unit, const MaxAdInfo&) { heard.Add("loaded " + unit); };
        l.OnAdLoadFailed = [this](const std::string& unit, const MaxErrorInfo& e) { heard.Add("failed " + unit + " " + MaxErrorCodeName(e.Code)); };
        l.OnAdDisplayed = [this](const std::string& unit, const MaxAdInfo&) { heard.Add("displayed " + unit); };
        l.OnAdDisplayFailed = [this](const std::string& unit, const MaxErrorInfo& e, const MaxAdInfo&) {
            heard.Add("displayFailed " + unit + " " + MaxErrorCodeName(e.Code));
        };
        l.OnAdHidden = [this](const std::string& unit, const MaxAdInfo&) { heard.Add("hidden " + unit); };
        l.OnAdRevenuePaid = [this](const std::string& unit, const MaxAdInfo& ad) {
            heard.Add("paid " + unit + " " + ad.NetworkName);
        };
        network->Subscribe(MaxFormat::Interstitial, l);
        network->InitializeSdk();
        At(1);
        return *network;
    }
    // Takes an absolute time on the timeline, not a step.
    void At(double t) { timeline.AdvanceTo(t); }

    // Members are destroyed in reverse order. The network must go before the timeline, store,
    // overlay and heard that it or its listeners use, and the store before the directory it was
    // opened in.
    TempDir dir;
    MaxProfile profile;
    SandboxTimeline timeline{true};
    std::unique_ptr<EventStore> store;
    AdOverlay overlay{true};
    Heard heard;
    std::unique_ptr<SandboxMax> network;  // last: stops first
};

TEST_F(SandboxMaxTest, KeepsOneAdPerUnitAndAnswersOnItsOwnThread) {
    auto& max = Start();
    max.LoadAd(MaxFormat::Interstitial, "u1");
    max.LoadAd(MaxFormat::Interstitial, "u1");  // already loading: one answer
    At(1.4);
    EXPECT_FALSE(max.IsAdReady(MaxFormat::Interstitial, "u1"));
    At(1.5);
    EXPECT_TRUE(max.IsAdReady(MaxFormat::Interstitial, "u1"));
    // Readiness belongs to a format and unit together: another unit, or the same unit under
    // another format, is not ready.
    EXPECT_FALSE(max.IsAdReady(MaxFormat::Interstitial, "u2"));
    EXPECT_FALSE(max.IsAdReady(MaxFormat::Rewarded, "u1"));
    EXPECT_EQ(heard.Events(), (std::vector<std::string>{"loaded u1"}));
    {
        // The lock is needed because threads is read directly. It has its own scope since Events()
        // takes the same non-recursive mutex and would deadlock if it were still held.
        std::lock_guard lock(heard.mutex);
        EXPECT_NE(heard.threads[0], std::this_thread::get_id());
    }

    max.ShowAd(MaxFormat::Interstitial, "u1", "Level Win");
    At(1.6);
    ASSERT_TRUE(overlay.FullScreen().has_value());
    EXPECT_EQ(overlay.FullScreen()->Placement, "Level Win");
    // A second show while one is up is refused by the network.
    max.ShowAd(MaxFormat::Interstitial, "u1");
    // Stops while the first ad is still up, so the refusal is heard before the hiding. The next
    // step reaches the first ad's end: it was up by 1.6 and lasts ShowSeconds.
    At(1.7);
    At(1.6 + profile[MaxFormat::Interstitial].ShowSeconds);
    EXPECT_EQ(heard.Events(), (std::vector<std::string>{"loaded u1", "displayed u1", "paid u1 AppLovin",
                                                        "displayFailed u1 FullscreenAdAlreadyShowing", "hidden u1"}));
    EXPECT_FALSE(overlay.FullScreen().has_value());
    // Showing uses the ad up; the unit has to be loaded again before another show.
    EXPECT_FALSE(max.IsAdReady(MaxFormat::Interstitial, "u1"));
}

TEST_F(SandboxMaxTest, AnUnfilledLoadAnswersWithTheProfilesError) {
    // A fill of 0 makes the failure certain instead of leaving it to a random draw.
    profile[MaxFormat::Interstitial].Fill = 0;
    profile[MaxFormat::Interstitial].ErrorCode = MaxErrorCode::NoNetwork;
    auto& max = Start();
    max.LoadAd(MaxFormat::Interstitial, "u1");
    At(2);
    EXPECT_EQ(heard.Events(), (std::vector<std::string>{"failed u1 NoNetwork"}));
    EXPECT_FALSE(max.IsAdReady(MaxFormat::Interstitial, "u1"));
}

TEST_F(SandboxMaxTest, ALoadBeforeTheNetworkHasStartedFails) {
    // Start() is bypassed because it initializes the network, the very step this test leaves out.
    network = std::make_unique<SandboxMax>(timeline, *store, overlay, profile);
    MaxListener l;
    l.OnAdLoadFailed = [this](const std::string& unit, const MaxErrorInfo& e) { heard.Add("failed " + unit + " " + MaxErrorCodeName(e.Code)); };
    network->Subscribe(MaxFormat::Interstitial, l);
    network->LoadAd(MaxFormat::Interstitial, "u1");
    At(1);
    EXPECT_EQ(heard.Events(), (std::vector<std::string>{"failed u1 Unspecified"}));
}

TEST_F(SandboxMaxTest, AskedToStartAgainItAnswersAgain) {
    // Atomic because the callback may count on the network's thread while the test reads here.
    std::atomic<int> answers{0};
    network = std::make_unique<SandboxMax>(timeline, *store, overlay, profile);
    network->SetSdkInitializedCallback([&](const MaxSdkConfiguration& c) {
        EXPECT_TRUE(c.IsSuccessfullyInitialized);
        ++answers;
    });
    network->InitializeSdk();
    network->InitializeSdk();  // while starting: the one answer
    At(profile.InitLatency);
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(network->IsInitialized());
    network->InitializeSdk();  // started: answered again at once
    // The clock is already at this time, so the second answer must be due without any further
    // latency.
    At(profile.InitLatency);
    EXPECT_EQ(answers, 2);
}

TEST_F(SandboxMaxTest, ItsRowsMaskTheKeyAndAddUpInTheEventsSummary) {
    profile[MaxFormat::Interstitial].Revenue = 0.0125;
    auto& max = Start();
    max.SetSdkKey("kS9x_2mQ-7vLp0aZ3rTbYc8eWd1fGh4jKl6nOp");
    max.LoadAd(MaxFormat::Interstitial, "u1");
    At(1.5);
    max.ShowAd(MaxFormat::Interstitial, "u1", "Level Win");
    At(10);
    // Makes sure queued rows are written before the store is queried.
    max.Worker().Flush();

    EventsSummary summary;
    bool keyRow = false;
    store->Query({}, [&](const EventRecord& r) {
        EXPECT_EQ(r.Client, "max");
        EXPECT_EQ(r.Args.find("kS9x_2mQ"), std::string::npos) << r.Args;
        if (r.Op == "setSdkKey") keyRow = true;
        // Only answers come from the network's thread; rows for calls such as setSdkKey are made
        // by the test's thread and are not checked.
        if (r.Op == "callback") {
            EXPECT_EQ(r.Thread, "max") << r.Name;
        }
        summary.Add(r);
        return true;
    });
    EXPECT_TRUE(keyRow);
    // Totals are keyed by client and format. The load asked for at 1 was answered at 1.5, giving a
    // mean latency of 0.5 for the single fill, and the one show brings in the whole revenue.
    const AdNetworkTotals& t = summary.AdNetworks[{"max", "Interstitial"}];
    EXPECT_EQ(t.Requests, 1);
    EXPECT_EQ(t.Fills, 1);
    EXPECT_DOUBLE_EQ(t.MeanLatency(), 0.5);
    EXPECT_EQ(t.Shows, 1);
    EXPECT_EQ(t.ShowFailures, 0);
    EXPECT_DOUBLE_EQ(t.RevenueUsd, 0.0125);
}

}  // namespace
}  // namespace host::clients
