// The AdMob manager and its format adapters against the sandbox network: loads, fills, shows,
// closes and reloads, the retry back-off, the app-open expiry, rewards, banners, revenue.

#include <chrono>
#include <functional>
#include <stdexcept>

#include "host/core/DateTime.h"
#include "services/SDKManager.h"
#include "tests/ads/AdmobFixture.h"

using namespace KestrelvaneMediation;
using host::clients::AdMobSampleUnits::INTERSTITIAL;

namespace {

// One full-screen format as the manager offers it.
struct FullScreenFormat {
    // One name serves several lookups: the profile key given to Started, the suffix of the
    // adapter's unit that Times matches, and the Format the overlay reports. Its spelling has to
    // agree in all of them.
    const char* format;
    std::function<void(AdMobManager&)> request;
    std::function<void(AdMobManager&)> show;
    // The manager's own answer, which for an app-open ad is not the same as being able to show it:
    // it ignores the ad's age and stays true while the ad is on screen.
    std::function<bool(AdMobManager&)> loaded;
};

// The rewarded entries pass an empty callback, since only the show and close are of interest here.
// The first test also tells the rewarded kinds by the prefix "Rewarded", so a new row's name
// decides which release time is expected of it.
const FullScreenFormat FULL_SCREEN[] = {
    {"AppOpen", [](AdMobManager& m) { m.LoadOpenAd(); }, [](AdMobManager& m) { m.ShowOpenAd(); },
     [](AdMobManager& m) { return m.IsAppOpenLoaded(); }},
    {"Interstitial", [](AdMobManager& m) { m.RequestInterstitial(); }, [](AdMobManager& m) { m.ShowInterstitial("Level Win"); },
     [](AdMobManager& m) { return m.IsInterstitialLoaded(); }},
    {"Rewarded", [](AdMobManager& m) { m.RequestRewardBasedVideo(); }, [](AdMobManager& m) { m.ShowRewardBasedVideo("Revive", [] {}); },
     [](AdMobManager& m) { return m.IsVideoLoaded(); }},
    {"RewardedIntersititial", [](AdMobManager& m) { m.LoadRewardedInterstitial(); },
     [](AdMobManager& m) { m.ShowRewardedInterstitial("OnAppPauseReward", [] {}); },
     [](AdMobManager& m) { return m.IsRewardedInterstitialLoaded(); }},
};

// Equal minimum and maximum latency make each answer come after exactly half a second. The reward
// at 2.5 s falls before the close at 3 s, and the timing checks below are worked out from these
// two numbers.
nlohmann::json Quick(double fill) {
    return {{"fill", fill}, {"latencyMin", 0.5}, {"latencyMax", 0.5}, {"showSeconds", 3}, {"rewardSeconds", 2.5}};
}

class AdmobAdapters : public AdmobFixture {};

TEST_F(AdmobAdapters, EachFullScreenFormatLoadsShowsClosesAndReloads) {
    for (const FullScreenFormat& f : FULL_SCREEN) {
        SCOPED_TRACE(f.format);
        // The test framework runs SetUp once per test, so each pass rebuilds the host by hand.
        // SetUp also clears the trace records, which lets the load counts below speak for one
        // format alone. The last pass is left for the framework's own TearDown.
        TearDown();
        host = std::make_unique<host::Host>();
        SetUp();
        AdMobManager& m = Started({{"AppOpen", Quick(1)}, {"Interstitial", Quick(1)}, {"Rewarded", Quick(1)}, {"RewardedIntersititial", Quick(1)}});
        f.request(m);
        EXPECT_FALSE(f.loaded(m));
        ASSERT_TRUE(RunUntil([&] { return f.loaded(m); }, 2));

        f.show(m);
        EXPECT_TRUE(policy.showing);
        // The policy flag is already set when the show call returns, but the network works on its
        // own thread, so a few frames pass before the overlay is read.
        RunFor(0.2);
        ASSERT_TRUE(overlay->FullScreen());
        EXPECT_EQ(overlay->FullScreen()->Format, f.format);
        // A shown ad is used up; the manager still counts a shown app-open ad until it closes.
        EXPECT_EQ(f.loaded(m), std::string(f.format) == "AppOpen");

        // Closed after the profile's 3 s; the flag is released a second later (a second after the
        // reward at 2.5 s for the rewarded kinds), and the format loads again at once.
        ASSERT_TRUE(RunUntil([&] { return !overlay->FullScreen(); }, 4));
        const double closedAt = host::Time::time();
        EXPECT_TRUE(policy.showing);
        ASSERT_TRUE(RunUntil([&] { return !policy.showing; }, 2));
        const bool rewarded = std::string(f.format).rfind("Rewarded", 0) == 0;
        // For the rewarded kinds the release comes at 2.5 + 1 = 3.5 s and the close at 3 s, which
        // leaves 0.5 s. Both moments are seen only at frame boundaries, hence a tolerance of two
        // frames.
        EXPECT_NEAR(host::Time::time() - closedAt, rewarded ? 0.5 : 1.0, 2 * FRAME);
        // One load is the request above and the other the reload at the close.
        EXPECT_EQ(Times("load", f.format).size(), 2u);
        EXPECT_TRUE(RunUntil([&] { return f.loaded(m); }, 2));
    }
}

// The delay doubles from 2 s up to a ceiling of 64 s and carries on from where it stood after an
// ad has loaded.
TEST_F(AdmobAdapters, ANoFillIsAnsweredAndRetriedWithBackOffThatASuccessDoesNotReset) {
    AdMobManager& m = Started({{"Interstitial", {{"fill", 0}, {"latencyMin", 0}, {"latencyMax", 0}, {"showSeconds", 1}}}});
    m.RequestInterstitial();
    EXPECT_FALSE(m.IsAnyInterstitialCallBackReceived());
    // The seven waits add up to 190 s, and the extra second leaves room for the last retry to be
    // recorded. With the first request that makes eight loads. Zero latency keeps the gaps equal
    // to the back-off alone.
    RunFor(2 + 4 + 8 + 16 + 32 + 64 + 64 + 1);
    EXPECT_TRUE(m.IsAnyInterstitialCallBackReceived());
    EXPECT_FALSE(m.IsInterstitialLoaded());
    const auto loads = Times("load", "Interstitial");
    ASSERT_EQ(loads.size(), 8u);
    const double expected[] = {2, 4, 8, 16, 32, 64, 64};
    for (std::size_t i = 0; i < 7; ++i) EXPECT_NEAR(loads[i + 1] - loads[i], expected[i], 2 * FRAME) << "retry " << i + 1;

    // A sample unit fills; after its close the own unit fails again and waits the longest delay.
    m.intersititialScript->ADID = INTERSTITIAL;
    // The pending retry picks up the changed unit when it fires, up to 64 s from now, so the limit
    // has to be longer than that.
    ASSERT_TRUE(RunUntil([&] { return m.IsInterstitialLoaded(); }, 70));
    // Put back before the show, because the close reloads with whatever unit is set at that
    // moment.
    m.intersititialScript->ADID = std::string(UNIT) + "Interstitial";
    m.ShowInterstitial("Level Win");
    ASSERT_TRUE(RunUntil([&] { return overlay->FullScreen().has_value(); }, 1));
    ASSERT_TRUE(RunUntil([&] { return !overlay->FullScreen(); }, 3));
    // Times matches the own unit only, so the sample unit's load is not counted. The reload made
    // at the close already is.
    const std::size_t before = Times("load", "Interstitial").size();
    // The checks at 63 s and 65 s enclose the 64 s delay. After a reset the retry would have come
    // within about 2 s and failed the first of them.
    RunFor(63);
    EXPECT_EQ(Times("load", "Interstitial").size(), before) << "the back-off was reset by the success";
    RunFor(2);
    EXPECT_EQ(Times("load", "Interstitial").size(), before + 1);
}

TEST_F(AdmobAdapters, AnAppOpenAdExpiresFourHoursAfterItLoaded) {
    struct Case {
        std::chrono::minutes age;
        bool shown;
    };
    // The two ages enclose the limit to within a minute: 239 minutes still shows, 240 does not.
    for (const Case c : {Case{std::chrono::minutes(239), true}, Case{std::chrono::minutes(240), false}}) {
        SCOPED_TRACE(c.age.count());
        TearDown();
        host = std::make_unique<host::Host>();
        SetUp();
        AdMobManager& m = Started({{"AppOpen", Quick(1)}});
        // Switched on after the start-up, so that the adapter keeps its own unit: a testing build
        // swaps in the sample one, and the load count below looks for the own unit.
        Logging(true);
        m.LoadOpenAd();
        ASSERT_TRUE(RunUntil([&] { return m.IsAppOpenLoaded(); }, 2));
        // Moves the device clock instead of running frames, so the ad ages by hours while game
        // time stays put. It has to follow the load, as the age is counted from there.
        host::DateTime::AdjustDeviceClock(c.age);
        ClearLines();
        m.ShowOpenAd();
        EXPECT_EQ(policy.showing, c.shown);
        EXPECT_TRUE(m.IsAppOpenLoaded()) << "the manager answers loaded whatever the ad's age";
        if (!c.shown) {
            EXPECT_TRUE(Logged("Ads Call : Admob AppOpen not available : IsAdAvailable : False : isShowingAd : False"));
            RunFor(10);
            EXPECT_EQ(Times("load", "AppOpen").size(), 1u) << "nothing reloads an expired ad";
        }
    }
}

// The ad closes on the network's clock, which does not stop with the game; the flag waits for a
// second of game time, which does.
TEST_F(AdmobAdapters, TheShowingFlagIsHeldWhileGameTimeStands) {
    AdMobManager& m = Started({{"Interstitial", Quick(1)}});
    m.RequestInterstitial();
    ASSERT_TRUE(RunUntil([&] { return m.IsInterstitialLoaded(); }, 2));
    m.ShowInterstitial("Level Win");
    host::Time::SetTimeScale(0);
    // Frames are stepped by hand because RunFor waits for game time to advance and would never
    // return at time scale 0.
    for (int i = 0; i < 200; ++i) Frame();  // 10 s on the unscaled clock
    EXPECT_FALSE(overlay->FullScreen());
    EXPECT_EQ(Times("load", "Interstitial").size(), 2u) << "reloaded at the close";
    EXPECT_TRUE(policy.showing);
    host::Time::SetTimeScale(1);
    // Checks at 0.9 s and 1.1 s enclose the one second of game time, which starts to count only
    // now.
    RunFor(0.9);
    EXPECT_TRUE(policy.showing);
    RunFor(0.2);
    EXPECT_FALSE(policy.showing);
}

TEST_F(AdmobAdapters, AFullScreenAdIsNotShownWhileAnotherIsOnScreen) {
    Logging(true);
    AdMobManager& m = Started({{"Interstitial", Quick(1)}});
    m.RequestInterstitial();
    ASSERT_TRUE(RunUntil([&] { return m.IsInterstitialLoaded(); }, 2));
    // Set by hand to stand for another ad on screen; the adapters know of one only through this
    // flag.
    policy.showing = true;
    m.ShowInterstitial("Level Win");
    RunFor(0.5);
    EXPECT_FALSE(overlay->FullScreen());
    // A refused show does not use up the loaded ad.
    EXPECT_TRUE(m.IsInterstitialLoaded());
    EXPECT_TRUE(Logged("Ads Call : Admob Interstitial :  is not ready"));
}

TEST_F(AdmobAdapters, TheRewardIsGivenOnTheMainThreadAndAThrowingCallbackIsReported) {
    struct Case {
        bool rewardedVideo;
        const char* errorPrefix;
    };
    for (const Case c : {Case{true, "GiveReward_Admob : "}, Case{false, "GiveRewardInterstitial_Admob : "}}) {
        SCOPED_TRACE(c.errorPrefix);
        TearDown();
        host = std::make_unique<host::Host>();
        SetUp();
        AdMobManager& m = Started({{"Rewarded", Quick(1)}, {"RewardedIntersititial", Quick(1)}});
        if (c.rewardedVideo) m.RequestRewardBasedVideo();
        else m.LoadRewardedInterstitial();
        ASSERT_TRUE(RunUntil([&] { return c.rewardedVideo ? m.IsVideoLoaded() : m.IsRewardedInterstitialLoaded(); }, 2));
        int rewarded = 0;
        // Counts before it throws, so the counter proves the call was made even though the
        // callback fails.
        auto give = [&] {
            ++rewarded;
            throw std::runtime_error("boom");
        };
        if (c.rewardedVideo) m.ShowRewardBasedVideo("Revive", give);
        else m.ShowRewardedInterstitial("OnAppPauseReward", give);
        // The countdown is 2.5 s; the reward is given half a second after the network's report.
        RunFor(2.9);
        // The reward is due at 2.5 + 0.5 = 3.0 s, between this check at 2.9 s and the next at 3.1
        // s.
        EXPECT_EQ(rewarded, 0);
        RunFor(0.2);
        EXPECT_EQ(rewarded, 1);
        const auto& list = c.rewardedVideo ? m.rewardedVideoScript->RewardedVideoCallBack
                                           : m.rewardedInterstitialScript->RewardedIntersititialCallBack;
        // The callback is taken off the list even when it throws; one left behind could be run
        // again with a later reward.
        EXPECT_TRUE(list.empty());
        bool reported = false;
        for (const auto& call : clients.Calls())
            if (call.Client == "gameanalytics" && call.Op == "error" && call.Args.dump().find(std::string(c.errorPrefix) + "boom") != std::string::npos)
                reported = true;
        EXPECT_TRUE(reported);
        RunFor(5);
        EXPECT_EQ(rewarded, 1) << "given once";
    }
}

TEST_F(AdmobAdapters, APaidImpressionReachesTheRevenueWritersFromTheNetworksThread) {
    AdMobManager& m = Started({{"Interstitial", {{"latencyMin", 0}, {"latencyMax", 0}, {"revenueMicros", 1234}}}});
    m.RequestInterstitial();
    ASSERT_TRUE(RunUntil([&] { return m.IsInterstitialLoaded(); }, 2));
    // Drops the calls made while loading, so the list compared at the end holds only what the show
    // caused.
    clients.Clear();
    m.ShowInterstitial("Level Win");
    RunFor(0.2);
    std::vector<std::string> reached;
    for (const auto& call : clients.Calls()) {
        if (call.Client == "adjust" && call.Op == "trackAdRevenue") {
            EXPECT_EQ(call.Args["source"], "admob_sdk");
            // The expected value is divided in float and then widened, as the reported one is. The
            // same division in double differs by more than this comparison tolerates.
            EXPECT_DOUBLE_EQ(call.Args["revenue"].get<double>(), static_cast<double>(1234.0f / 1000000.0f));
        }
        if (call.Client == "appmetrica" && call.Op == "reportAdRevenue") {
            EXPECT_EQ(call.Args["adUnitId"], std::string(UNIT) + "Interstitial");
            // AppMetrica receives the placement in lower case, while GameAnalytics below receives
            // it as it was passed.
            EXPECT_EQ(call.Args["adPlacementName"], "level win");
        }
        if (call.Client == "gameanalytics" && call.Op == "ad") {
            EXPECT_EQ(call.Args["placement"], "Level Win");
        }
        reached.push_back(call.Client + "." + call.Op);
    }
    // Compares order as well as content. It also guards the checks inside the loop, which would
    // pass unnoticed if one of the calls were never made.
    EXPECT_EQ(reached, (std::vector<std::string>{"adjust.trackAdRevenue", "appmetrica.reportAdRevenue", "gameanalytics.ad"}));
}

TEST_F(AdmobAdapters, BannersLoadHiddenShowAtTheirPositionAndHideOnEachNewFill) {
    Logging(true);
    AdMobManager& m = Started({{"Banner", {{"latencyMin", 0.5}, {"latencyMax", 0.5}, {"refreshSeconds", 10}}},
                               {"SqaureBanner", {{"latencyMin", 0.5}, {"latencyMax", 0.5}}}});
    m.LoadBanner(BannerSize::Simple_320x50);
    m.LoadSqaureBanners();
    EXPECT_TRUE(m.IsBannerLoaded()) << "a view exists from the load on";
    ASSERT_TRUE(RunUntil([&] { return m.IsAnyBannerCallBackReceived() && m.IsAnySqaureBannerCallBackReceived(); }, 2));
    auto banners = overlay->Banners();
    ASSERT_EQ(banners.size(), 2u);
    for (const auto& b : banners) EXPECT_FALSE(b.Visible) << b.Format;

    m.ShowBanner(6, false, {});
    // With the flag true the coordinates place the banner, not the position number. They are cut
    // toward zero: 12.7 becomes 12 and -3.2 becomes -3, where rounding down would give -4.
    m.ShowSquareBanner(0, true, {12.7f, -3.2f});
    RunFor(0.1);
    for (const auto& b : overlay->Banners()) {
        EXPECT_TRUE(b.Visible) << b.Format;
        if (b.Format == "Banner") {
            EXPECT_EQ(b.PositionName, "Center");
            EXPECT_EQ(b.Width, 320);
        } else {
            EXPECT_TRUE(b.FixedPosition);
            EXPECT_EQ(b.X, 12);
            EXPECT_EQ(b.Y, -3);
            EXPECT_EQ(b.Width, 300);
        }
    }
    ClearLines();
    // The banner is already showing, so a second show is turned down and cannot be used to move
    // it.
    m.ShowBanner(1, false, {});
    EXPECT_TRUE(Logged("Ads Call : Admob Banner :  is not ready"));
    EXPECT_EQ(overlay->Banners()[0].PositionName, "Center") << "position unchanged";

    // The refresh brings a new fill, which hides the banner until it is shown again.
    RunFor(10);
    EXPECT_FALSE(AdmobBannerScript::SimpleBannerIsShowing);
    for (const auto& b : overlay->Banners())
        if (b.Format == "Banner") {
            EXPECT_FALSE(b.Visible);
        }
    m.HideSquareBanner();
    EXPECT_FALSE(AdmobSqaureBannerScript::SqaureBannerIsShowing);
}

TEST_F(AdmobAdapters, StartUpSetsTheFlagWhateverTheStatusAndLoadsTheStartUpFormats) {
    struct Case {
        bool removed;
        std::size_t loadsEach;
    };
    for (const Case c : {Case{false, 1}, Case{true, 0}}) {
        SCOPED_TRACE(c.removed ? "ads removed" : "ads on");
        TearDown();
        host = std::make_unique<host::Host>();
        SetUp();
        policy.removed = c.removed;
        // Start is used instead of Started, which would mark ads as removed and wait for the flag,
        // hiding both things tested here.
        AdMobManager& m = Start({{"initLatency", 0.3}, {"initReady", false}});
        m.InitializeAdmob();
        EXPECT_FALSE(SDKManager::AdmobIsInitialized);
        RunFor(0.4);
        EXPECT_TRUE(SDKManager::AdmobIsInitialized);
        EXPECT_EQ(Times("load", "Splash").size(), c.loadsEach) << "the splash interstitial at once";
        EXPECT_TRUE(Times("load", "AppOpen").empty());
        // The app-open load is due at about 0.3 + 0.5 = 0.8 s. The check above ran at 0.4 s and
        // the next runs at 0.9 s.
        RunFor(0.5);
        EXPECT_EQ(Times("load", "AppOpen").size(), c.loadsEach) << "the app-open ad half a second later";
    }
}

TEST_F(AdmobAdapters, ATestingBuildUsesTheSampleUnitsAndLoadsBeforeStartUpDoNothing) {
    // Set before the start-up, which is when the units are swapped. The value is stored and
    // outlives the run, so the fixture's SetUp switches it off again for later tests.
    SDKManager::SetInTestingMode(true);
    AdMobManager& m = Start();
    m.RequestInterstitial();
    m.LoadBanner(BannerSize::Adaptive);
    RunFor(1);
    EXPECT_TRUE(trace.Records("ads").empty()) << "nothing reaches the network before its start-up";
    m.InitializeAdmob();
    namespace s = host::clients::AdMobSampleUnits;
    // No frame has run since InitializeAdmob, so the swap is made within that call and does not
    // wait for the network's answer.
    EXPECT_EQ(m.appOpenScript->ADID, s::APP_OPEN);
    EXPECT_EQ(m.bannerScript->ADID, s::BANNER);
    EXPECT_EQ(m.sqaureBannerScript->ADID, s::BANNER);
    EXPECT_EQ(m.intersititialScript->ADID, s::INTERSTITIAL);
    EXPECT_EQ(m.splashInterstitialScript->ADID, s::INTERSTITIAL);
    EXPECT_EQ(m.rewardedVideoScript->ADID, s::REWARDED);
    EXPECT_EQ(m.rewardedInterstitialScript->ADID, s::REWARDED_INTERSTITIAL);
}

}  // namespace
