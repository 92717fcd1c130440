/*
 * Drives the sandbox AdMob network on a virtual clock and checks its callbacks, the overlay's
 * panels and banners, the trace and the event store. A fixture test builds the network with Start
 * from a JSON profile, asks for loads or shows, then moves the clock with At so that due answers
 * arrive. Callbacks append short texts to one mutex-guarded list, which the tests compare in
 * order. Delays are pinned by giving latencyMin and latencyMax the same value, and chances by
 * using 0 or 1, so expected times and outcomes are exact. The last test needs no network: it
 * parses profiles and checks the values, the error texts and the reported unknown members.
 */
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/clients/AdOverlay.h"
#include "host/clients/EventStore.h"
#include "host/clients/SandboxProfile.h"
#include "host/clients/SandboxTimeline.h"
#include "host/clients/admob/SandboxAdMob.h"
#include "host/core/Trace.h"
#include "tests/prefs/TempDir.h"

namespace host::clients {
namespace {

constexpr const char* OWN_UNIT = "ca-app-pub-1111111111111111/2222222222";

// The network on a virtual clock, its trace kept, and what its callbacks said, in order.
class SandboxAdMobTest : public ::testing::Test {
protected:
    void SetUp() override {
        // TracedEvents and the interstitial test read records back through trace.Records, so they
        // have to be kept in memory.
        trace.SetKeepInMemory(true);
        host::Trace::SetCurrent(&trace);
        store = EventStore::Open(dir.Path());
    }
    // The network goes first, while the trace is still current. mutex and heard are declared after
    // network, so without this reset they would be destroyed before it, and a late callback would
    // lock a dead mutex.
    void TearDown() override {
        network.reset();
        host::Trace::SetCurrent(nullptr);
    }
    // Replaces any earlier network, but the new one is built before the old one is destroyed. A
    // test that must not have two alive at once resets network itself first. With no argument the
    // profile is an empty object, which leaves the defaults.
    SandboxAdMob& Start(const nlohmann::json& admob = nlohmann::json::object()) {
        network = std::make_unique<SandboxAdMob>(timeline, *store, overlay, AdMobProfile::FromJson(admob));
        return *network;
    }
    void Note(std::string what) {
        // Callbacks may run off the test thread: the start-up test finds one recorded on the
        // thread named admob.
        std::lock_guard lock(mutex);
        heard.push_back(std::move(what));
    }
    // Returns a copy, so a test compares a stable list without holding the lock.
    std::vector<std::string> Heard() {
        std::lock_guard lock(mutex);
        return heard;
    }
    // Takes an absolute time, not a step. Tests read Heard() straight afterwards, so they count on
    // the callbacks due by t having run when this returns.
    void At(double t) { timeline.AdvanceTo(t); }
    // The `ads` callbacks' events, in order.
    std::vector<std::string> TracedEvents() {
        std::vector<std::string> events;
        // The "ads" records also cover calls such as the "show" looked up further down; those
        // without an event member are skipped.
        for (const auto& r : trace.Records("ads"))
            if (r.contains("event")) events.push_back(r["event"].get<std::string>());
        return events;
    }
    // Loads an ad and moves the clock to the absolute time `at`, which must be no earlier than the
    // answer, or the result is still null. The result sits in shared memory the callback co-owns,
    // so an answer after the return would not write to a dead local.
    std::shared_ptr<AdMobFullScreenAd> LoadOne(AdMobFormat format, const std::string& unit, double at) {
        auto result = std::make_shared<std::shared_ptr<AdMobFullScreenAd>>();
        network->Load(format, unit, {}, [this, result](std::shared_ptr<AdMobFullScreenAd> ad, std::optional<AdMobError> error) {
            *result = ad;
            Note(ad ? "loaded" : "failed " + std::to_string(error->Code) + " " + error->Message);
        });
        At(at);
        return *result;
    }
    // The reward has no hook here because it is passed to Show. Paid values are noted as they
    // come, so revenueMicros 1234 reads "paid 1234 USD".
    void Subscribe(AdMobFullScreenAd& ad) {
        ad.OnAdFullScreenContentClosed = [this] { Note("closed"); };
        ad.OnAdFullScreenContentFailed = [this](const AdMobError& e) { Note("showFailed " + std::to_string(e.Code)); };
        ad.OnAdPaid = [this](const AdValue& v) { Note("paid " + std::to_string(v.Value) + " " + v.CurrencyCode); };
    }

    // Members are destroyed in reverse order, so the directory outlives the store opened in it,
    // and the store, timeline and overlay outlive the network built on them.
    TempDir dir;
    host::Trace trace;
    std::unique_ptr<EventStore> store;
    SandboxTimeline timeline{true};
    AdOverlay overlay{true};
    std::unique_ptr<SandboxAdMob> network;
    std::mutex mutex;
    std::vector<std::string> heard;
};

// `fill` is the rate put in the profile, `fills` the outcome expected. They differ in the sample
// unit rows, where a rate of 0 still loads.
struct LoadCase {
    AdMobFormat format;
    const char* unit;
    double fill;
    bool fills;
};

TEST_F(SandboxAdMobTest, EachFullScreenFormatFillsByItsRateAndSampleUnitsAlwaysFill) {
    const LoadCase cases[] = {
        {AdMobFormat::AppOpen, OWN_UNIT, 1, true},
        {AdMobFormat::Interstitial, OWN_UNIT, 0, false},
        {AdMobFormat::Rewarded, OWN_UNIT, 0, false},
        {AdMobFormat::RewardedIntersititial, OWN_UNIT, 1, true},
        {AdMobFormat::Interstitial, AdMobSampleUnits::INTERSTITIAL, 0, true},
        {AdMobFormat::Rewarded, AdMobSampleUnits::REWARDED, 0, true},
        {AdMobFormat::AppOpen, AdMobSampleUnits::APP_OPEN, 0, true},
    };
    // The timeline cannot start over between cases, so each gets its own second: the third loads
    // at 2, must be silent at 2.49 and answers at 2.5.
    double t = 0;
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(std::string(AdMobFormatName(c.format)) + " " + c.unit);
        heard.clear();
        // Dropped before the clock moves and before Start builds the next one, so two networks
        // never share the overlay and store.
        network.reset();
        At(t);
        Start({{AdMobFormatName(c.format), {{"fill", c.fill}, {"latencyMin", 0.5}, {"latencyMax", 0.5}, {"errorCode", 3},
                                            {"errorMessage", "No fill."}}}});
        network->Load(c.format, c.unit, {}, [this](std::shared_ptr<AdMobFullScreenAd> ad, std::optional<AdMobError> error) {
            Note(ad ? std::string("loaded ") + AdMobFormatName(ad->Format()) + (ad->CanShowAd() ? " ready" : "")
                    : "failed " + std::to_string(error->Code) + " " + error->Message);
        });
        At(t + 0.49);
        EXPECT_TRUE(Heard().empty()) << "answered before the latency";
        At(t + 0.5);
        EXPECT_EQ(Heard(), (std::vector<std::string>{c.fills ? std::string("loaded ") + AdMobFormatName(c.format) + " ready"
                                                              : std::string("failed 3 No fill.")}));
        t += 1;
    }
}

// The load answers at 0.1 and the ad is shown at 1, so with showSeconds 4 the panel is still up at
// 4.9 and gone at 5.
TEST_F(SandboxAdMobTest, AShownInterstitialIsAPanelThatPaysAndClosesAfterItsTime) {
    Start({{"Interstitial", {{"latencyMin", 0.1}, {"latencyMax", 0.1}, {"revenueMicros", 1234}, {"showSeconds", 4}}}});
    auto ad = LoadOne(AdMobFormat::Interstitial, OWN_UNIT, 1);
    ASSERT_TRUE(ad);
    Subscribe(*ad);
    ad->Show("Level Win");
    // The ad is spent by the call to Show itself, before the clock moves and the panel opens.
    EXPECT_FALSE(ad->CanShowAd());
    At(1.01);
    auto panel = overlay.FullScreen();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->Network, "admob");
    EXPECT_EQ(panel->Format, "Interstitial");
    EXPECT_EQ(panel->Placement, "Level Win");
    EXPECT_FALSE(panel->Rewarded);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"loaded", "paid 1234 USD"}));
    At(4.9);
    EXPECT_TRUE(overlay.FullScreen());
    At(5);
    EXPECT_FALSE(overlay.FullScreen());
    EXPECT_EQ(Heard(), (std::vector<std::string>{"loaded", "paid 1234 USD", "closed"}));
    EXPECT_EQ(TracedEvents(), (std::vector<std::string>{"loaded", "shown", "paid", "closed"}));

    const auto shows = trace.Records("ads");
    const auto show = std::find_if(shows.begin(), shows.end(), [](const auto& r) { return r["op"] == "show"; });
    ASSERT_NE(show, shows.end());
    EXPECT_EQ((*show)["placement"], "Level Win");
    EXPECT_EQ((*show)["format"], "Interstitial");
    EXPECT_EQ((*show)["unit"], OWN_UNIT);

    // Shown ads are used up.
    ad->Show("Again");
    // A spent ad answers through the failure callback with code 1. The other show failures tested
    // here give 0 for the profile's rate and 3 for another ad on screen.
    At(5.01);
    EXPECT_EQ(Heard().back(), "showFailed 1");
}

TEST_F(SandboxAdMobTest, ARewardedAdRewardsAfterItsCountdownUnlessClosedFirst) {
    Start({{"Rewarded", {{"latencyMin", 0}, {"latencyMax", 0}, {"rewardSeconds", 3}, {"showSeconds", 5}}}});
    // The first pass leaves the ad alone: shown at 0.01, it rewards at 3.01 and closes at 5.01.
    // The second closes it after one second, short of the three needed for the reward.
    for (bool tapEarly : {false, true}) {
        SCOPED_TRACE(tapEarly ? "closed at 1 s" : "left to close");
        heard.clear();
        // The second pass continues on the same clock, so its times are relative to where the
        // first one stopped.
        const double t0 = timeline.Now() + 0.01;  // when it loads and is shown
        auto ad = LoadOne(AdMobFormat::Rewarded, OWN_UNIT, t0);
        ASSERT_TRUE(ad);
        Subscribe(*ad);
        // Cleared so that the lists below hold just the load, the reward and the close.
        ad->OnAdPaid = nullptr;
        ad->Show("Revive", [this](const AdMobReward& r) { Note("reward " + r.Type); });
        At(t0 + 0.01);
        ASSERT_TRUE(overlay.FullScreen());
        EXPECT_TRUE(overlay.FullScreen()->Rewarded);
        // Three seconds of countdown less the one elapsed leaves 2.
        EXPECT_DOUBLE_EQ(overlay.FullScreen()->CountdownAt(t0 + 1), 2);
        if (tapEarly) {
            At(t0 + 1);
            EXPECT_TRUE(overlay.RequestClose());
            At(t0 + 1.01);
        }
        // Well past both the reward and the closing time, so a reward wrongly given after an early
        // close would show up in the list.
        At(t0 + 10);
        EXPECT_EQ(Heard(), tapEarly ? (std::vector<std::string>{"loaded", "closed"})
                                    : (std::vector<std::string>{"loaded", "reward coins", "closed"}));
        EXPECT_FALSE(overlay.FullScreen());
    }
}

TEST_F(SandboxAdMobTest, ShowsFailToOpenByTheProfileRateOrWhileAnotherAdIsUp) {
    Start({{"Interstitial", {{"latencyMin", 0}, {"latencyMax", 0}, {"showFailRate", 1}}},
           {"AppOpen", {{"latencyMin", 0}, {"latencyMax", 0}}}});
    auto failing = LoadOne(AdMobFormat::Interstitial, OWN_UNIT, 0.01);
    ASSERT_TRUE(failing);
    Subscribe(*failing);
    failing->Show("Level Win");
    At(0.02);
    EXPECT_EQ(Heard().back(), "showFailed 0");
    EXPECT_FALSE(overlay.FullScreen());

    auto first = LoadOne(AdMobFormat::AppOpen, OWN_UNIT, 0.03);
    auto second = LoadOne(AdMobFormat::AppOpen, OWN_UNIT, 0.04);
    ASSERT_TRUE(first && second);
    Subscribe(*second);
    // Both are shown at the same moment, so the second finds the first in its way. Only the second
    // is subscribed, which makes the last text heard its own.
    first->Show("");
    second->Show("");
    At(0.05);
    EXPECT_EQ(Heard().back(), "showFailed 3");
}

TEST_F(SandboxAdMobTest, ABannerShowsOnceFilledPaysPerImpressionAndRefreshes) {
    Start({{"Banner", {{"latencyMin", 1}, {"latencyMax", 1}, {"refreshSeconds", 10}, {"revenueMicros", 300}}}});
    auto view = network->CreateBanner(OWN_UNIT, AdMobSize::Banner(), AdMobPosition::Bottom);
    view->OnBannerAdLoaded = [this] { Note("loaded"); };
    view->OnAdPaid = [this](const AdValue& v) { Note("paid " + std::to_string(v.Value)); };
    view->LoadAd({});
    // Hidden before the fill at 1, so the load succeeds and the banner joins the overlay, but no
    // payment is due until it is visible.
    view->Hide();
    At(1);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"loaded"})) << "a hidden banner makes no impression";
    ASSERT_EQ(overlay.Banners().size(), 1u);
    EXPECT_FALSE(overlay.Banners()[0].Visible);
    EXPECT_EQ(overlay.Banners()[0].PositionName, "Bottom");

    view->SetPosition(12, -3);
    view->Show();
    At(1.01);
    EXPECT_TRUE(overlay.Banners()[0].Visible);
    EXPECT_TRUE(overlay.Banners()[0].FixedPosition);
    EXPECT_EQ(overlay.Banners()[0].X, 12);
    EXPECT_EQ(overlay.Banners()[0].Y, -3);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"loaded", "paid 300"}));

    // The fill came at 1, so the 10 second refresh lands at 11 and brings a second load and
    // payment without another LoadAd.
    At(11);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"loaded", "paid 300", "loaded", "paid 300"})) << "the refresh";
    view->Destroy();
    EXPECT_TRUE(overlay.Banners().empty());
    // Further refreshes would have come at 21 and 31.
    At(40);
    EXPECT_EQ(Heard().size(), 4u) << "no refresh after destroy";

    // A view its owner lets go of stops too, and leaves the overlay.
    auto dropped = network->CreateBanner(OWN_UNIT, AdMobSize::MediumRectangle(), AdMobPosition::Top);
    dropped->OnBannerAdLoaded = [this] { Note("dropped view loaded"); };
    dropped->LoadAd({});
    dropped.reset();
    EXPECT_TRUE(overlay.Banners().empty());
    At(80);
    EXPECT_EQ(Heard().size(), 4u);
}

TEST_F(SandboxAdMobTest, StartUpAnswersOnTheNetworkThreadAndEveryCallIsAStoreRow) {
    Start({{"initLatency", 0.5}, {"initReady", false}});
    network->SetRequestConfiguration({{"TEST-DEVICE"}});
    network->Initialize([this](const AdMobInitializationStatus& s) { Note(s.Ready ? "ready" : "not ready"); });
    At(0.4);
    EXPECT_TRUE(Heard().empty());
    At(0.5);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"not ready"}));
    // Rows are written by the worker, so it is flushed before the store is queried.
    network->Worker().Flush();
    std::vector<std::string> ops;
    for (const EventRecord& r : store->Query(EventFilter{.Client = std::string("admob")})) ops.push_back(r.Op + "/" + r.Name + "@" + r.Thread);
    // The test thread's name is not fixed, so it is taken from the first row. The check is that
    // initialize carries the same name while the callback carries admob.
    EXPECT_EQ(ops, (std::vector<std::string>{"setTestDevices/@" + ops.at(0).substr(ops.at(0).find('@') + 1), "initialize/@" +
                                                 ops.at(0).substr(ops.at(0).find('@') + 1),
                                             "callback/initialized@admob"}));
}

struct ProfileError {
    nlohmann::json admob;
    const char* message;
};

TEST(AdMobProfile, ReadsEveryValueAndNamesTheMemberThatIsWrong) {
    const auto p = AdMobProfile::FromJson({{"seed", 9},
                                           {"Interstitial", {{"fill", 0}, {"errorCode", 2}, {"errorMessage", "Network error."}}},
                                           {"Rewarded", {{"revenueMicros", 7}, {"precision", "Precise"}, {"currency", "EUR"}}}});
    EXPECT_EQ(p.Seed, 9u);
    EXPECT_EQ(p.For(AdMobFormat::Interstitial).Fill, 0);
    EXPECT_EQ(p.For(AdMobFormat::Interstitial).ErrorCode, 2);
    EXPECT_EQ(p.For(AdMobFormat::Rewarded).RevenueMicros, 7);
    EXPECT_EQ(p.For(AdMobFormat::Rewarded).Precision, AdValue::PrecisionType::Precise);
    EXPECT_EQ(p.For(AdMobFormat::Banner).Fill, 1) << "untouched formats keep their defaults";

    // The rows cover a wrong type, a value out of range, two members that contradict each other
    // and an unknown name. Reading through SandboxProfile puts "sandbox.admob" at the front of the
    // path.
    const ProfileError errors[] = {
        {{{"Interstitial", {{"fill", "none"}}}}, "sandbox.admob.Interstitial.fill: expected a number, found string"},
        {{{"Interstitial", {{"fill", 2}}}}, "sandbox.admob.Interstitial.fill: expected a chance from 0 to 1"},
        {{{"Rewarded", {{"latencyMin", 2}, {"latencyMax", 1}}}}, "sandbox.admob.Rewarded: latencyMax is below latencyMin"},
        {{{"Rewarded", {{"precision", "Exact"}}}}, "sandbox.admob.Rewarded.precision: expected Unknown"},
    };
    for (const ProfileError& e : errors) {
        try {
            SandboxProfile::FromJson({{"admob", e.admob}});
            ADD_FAILURE() << "accepted " << e.admob.dump();
        } catch (const std::invalid_argument& error) {
            // A substring match, so a row may give just the start of a message, as the precision
            // one does.
            EXPECT_NE(std::string(error.what()).find(e.message), std::string::npos) << error.what();
        }
    }

    // Misspelt members are named for the config check's warning, and the rest still applies.
    std::vector<std::string> unknown;
    // With a list to fill, unknown names are collected instead of thrown. Banner comes first
    // although written second, because json keeps object keys sorted.
    const auto read = SandboxProfile::FromJson(
        {{"admob", {{"Interstitail", {{"fill", 0}}}, {"Banner", {{"refresh", 5}, {"fill", 0.5}}}}}}, &unknown);
    EXPECT_EQ(unknown, (std::vector<std::string>{"sandbox.admob.Banner.refresh", "sandbox.admob.Interstitail"}));
    EXPECT_EQ(read.AdMob.For(AdMobFormat::Banner).Fill, 0.5);
}

}  // namespace
}  // namespace host::clients
