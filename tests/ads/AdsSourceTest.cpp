// Which network serves a request, for each combination of ready sources; banners and their
// position codes on the overlay; and how long IsAdShowing holds after a close. Every run is the
// program's own start-up against both sandbox networks, with fills set as on the command line.

#include <gtest/gtest.h>

#include <set>

#include "host/android/OsBridge.h"
#include "host/core/Time.h"
#include "tests/ads/ServicesRun.h"

using namespace KestrelvaneMediation;

namespace {

// Builds one start-up setting that decides whether a sandbox network answers a format with an ad:
// Fill("max", "Banner", false) gives "sandbox.max.Banner.fill=0". The format is pasted in
// unchanged, so it must match the sandbox's own spelling, "SqaureBanner" included.
std::string Fill(const char* network, const char* format, bool fills) {
    return std::string("sandbox.") + network + "." + format + ".fill=" + (fills ? "1" : "0");
}

// The network of each show record since `from`.
std::vector<std::string> ShownBy(ServicesRun& run, std::size_t from) {
    std::vector<std::string> out;
    // The trace covers the whole run, so callers note its size before a request and pass it as
    // `from` to see just the shows that request caused.
    auto shows = run.AdsRecords({}, "show");
    for (std::size_t i = from; i < shows.size(); ++i) {
        out.push_back(shows[i].value("network", ""));
    }
    return out;
}

struct Sources {
    const char* name;
    bool admob, max;
};
// The names become test name suffixes, which gtest limits to letters, digits and underscores.
const Sources SOURCE_CASES[] = {{"Neither", false, false}, {"AdmobOnly", true, false}, {"MaxOnly", false, true}, {"Both", true, true}};

// ---- interstitials ----

struct InterstitialCase {
    Sources ready;
    InterstitialType type;
    const char* expected;  // the network that shows, or "" for none
};

class InterstitialSource : public ::testing::TestWithParam<InterstitialCase> {};

TEST_P(InterstitialSource, MediationFirstWhenAskedElseTheDirectNetwork) {
    const InterstitialCase c = GetParam();
    ServicesRun run({Fill("admob", "Interstitial", c.ready.admob), Fill("max", "Interstitial", c.ready.max)});
    ASSERT_TRUE(run.Ready());
    // Waits for an answer, not for an ad: a network with fill off never loads one, and waiting for
    // a load would time out in the Neither row.
    ASSERT_TRUE(run.RunUntil([&] {
        return run.Admob().IsAnyInterstitialCallBackReceived() && run.Max().IsAnyInterstitialCallBackReceived();
    }));
    EXPECT_EQ(run.Ads().IsInterstitialLoaded(), c.ready.admob || c.ready.max);

    const std::size_t before = run.AdsRecords({}, "show").size();
    // The cool-down check is off because start-up has primed the timer; the restart is on so the
    // last expectation has something to observe.
    run.Ads().ShowIntersitial("Level Win", c.type, false, true);
    // Read with no frame in between, so the show has to be recorded during the call itself.
    const auto shown = ShownBy(run, before);
    if (*c.expected == '\0') {
        EXPECT_TRUE(shown.empty());
        EXPECT_FALSE(AdsManager::IsAdShowing);
    } else {
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], c.expected);
        EXPECT_TRUE(AdsManager::IsAdShowing);
    }
    EXPECT_DOUBLE_EQ(run.Ads().AdTimeExtra, run.Sdk().AD_TIME) << "the cool-down restarts whether or not an ad showed";
}

std::vector<InterstitialCase> InterstitialCases() {
    std::vector<InterstitialCase> out;
    for (const Sources& s : SOURCE_CASES) {
        // The two types differ in their fallback. Mediation takes MAX when it is ready and AdMob
        // otherwise, while the Admob type never turns to MAX: in the MaxOnly row it expects no
        // show.
        out.push_back({s, InterstitialType::Mediation, s.max ? "max" : (s.admob ? "admob" : "")});
        out.push_back({s, InterstitialType::Admob, s.admob ? "admob" : ""});
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Ready, InterstitialSource, ::testing::ValuesIn(InterstitialCases()), [](const auto& info) {
    // Each source row is used twice, so the type has to be part of the name to keep names unique.
    return std::string(info.param.ready.name) + (info.param.type == InterstitialType::Admob ? "_AdmobType" : "_MediationType");
});

// ---- rewarded videos ----

class RewardedVideoSource : public ::testing::TestWithParam<Sources> {};

TEST_P(RewardedVideoSource, MediationFirstElseDirectElseTheToast) {
    const Sources s = GetParam();
    ServicesRun run({Fill("admob", "Rewarded", s.admob), Fill("max", "Rewarded", s.max)});
    ASSERT_TRUE(run.Ready());
    // Both networks must have answered before the request, or the choice would depend on which one
    // was faster instead of on the fills.
    ASSERT_TRUE(run.RunUntil([&] {
        return run.Admob().IsAnyRewardedVideoCallBackReceived() && run.Max().IsAnyRewardedVideoCallBackReceived();
    }));
    EXPECT_EQ(run.Ads().IsVideoLoaded(), s.admob || s.max);

    int rewards = 0;
    const std::size_t before = run.AdsRecords({}, "show").size();
    run.Ads().ShowRewardedVideo("Revive", [&rewards] { ++rewards; });
    const auto shown = ShownBy(run, before);
    auto* bridge = host::android::OsBridge::Current();
    ASSERT_NE(bridge, nullptr);
    run.Run(0.1);
    if (!s.admob && !s.max) {
        EXPECT_TRUE(shown.empty());
        ASSERT_EQ(bridge->Toasts().size(), 1u);
        EXPECT_EQ(bridge->Toasts()[0].Text, "No Video Available");
        // Ten seconds leave room for a late callback before concluding that no reward comes.
        run.Run(10);
        EXPECT_EQ(rewards, 0) << "no video, no reward";
        return;
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], s.max ? "max" : "admob");
    EXPECT_TRUE(bridge->Toasts().empty());
    // The sandbox closes the ad after its time; the reward comes once on the main thread.
    ASSERT_TRUE(run.RunUntil([&] { return rewards > 0; }, 20));
    // The extra seconds would expose a second reward for the same ad.
    run.Run(3);
    EXPECT_EQ(rewards, 1);
}

INSTANTIATE_TEST_SUITE_P(Ready, RewardedVideoSource, ::testing::ValuesIn(SOURCE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- banners ----

std::optional<host::clients::AdOverlay::BannerView> Visible(ServicesRun& run, const char* network, const char* format) {
    // Returns a copy of the first match, so the result does not follow later changes on the
    // overlay and must be fetched again after each request. A loaded but hidden banner counts as
    // absent.
    for (auto& b : run.Overlay().Banners())
        if (b.Network == network && b.Format == format && b.Visible) return b;
    return std::nullopt;
}

TEST(Banners, BothShownEachByTheNetworkThatHasOne) {
    // The simple banner only on the direct network, the square one only on the mediation network.
    ServicesRun run({Fill("max", "Banner", false), Fill("admob", "SqaureBanner", false)});
    ASSERT_TRUE(run.Ready());
    ASSERT_TRUE(run.RunUntil([&] { return run.Admob().IsBannerLoaded() && run.Max().IsSqaureBannerLoaded(); }));
    // The two formats with fill off must have been answered too, so that neither network is still
    // undecided when the banners are asked for.
    ASSERT_TRUE(run.RunUntil([&] {
        return run.Max().IsAnyBannerCallBackReceived() && run.Admob().IsAnySqaureBannerCallBackReceived();
    }));

    // The first position is for the simple banner and the second for the square one.
    run.Ads().ShowBanners(BannerType::Both, BannerPosition::TopRight, BannerPosition::Center);
    run.Run(0.2);
    auto banner = Visible(run, "admob", "Banner");
    auto square = Visible(run, "max", "SqaureBanner");
    ASSERT_TRUE(banner.has_value());
    ASSERT_TRUE(square.has_value());
    // Code 3 in both checks is a coincidence of the two tables: it is the top-right corner for
    // AdMob and the centre for MAX, so each banner must be converted for the network that serves
    // it.
    EXPECT_EQ(banner->PositionCode, 3) << "AdMob's top-right";
    EXPECT_EQ(square->PositionCode, 3) << "MAX's centre";
    EXPECT_FALSE(Visible(run, "max", "Banner"));
    EXPECT_FALSE(Visible(run, "admob", "SqaureBanner"));

    // A simple banner alone takes the square one down; NONE takes both.
    run.Ads().ShowBanners(BannerType::SimpleBanner, BannerPosition::BottomCenter, BannerPosition::Center);
    run.Run(0.2);
    ASSERT_TRUE(Visible(run, "admob", "Banner"));
    EXPECT_EQ(Visible(run, "admob", "Banner")->PositionCode, 1);
    EXPECT_FALSE(Visible(run, "max", "SqaureBanner"));
    run.Ads().ShowBanners(BannerType::NONE, BannerPosition::BottomCenter, BannerPosition::BottomCenter);
    run.Run(0.2);
    EXPECT_FALSE(Visible(run, "admob", "Banner"));
}

TEST(Banners, TheMediationBannerIsPreferredAtItsOwnPositionCode) {
    ServicesRun run;
    ASSERT_TRUE(run.Ready());
    // With both simple banners ready, preference decides and not the order of arrival.
    ASSERT_TRUE(run.RunUntil([&] { return run.Admob().IsBannerLoaded() && run.Max().IsBannerLoaded(); }));
    run.Ads().ShowBanners(BannerType::SimpleBanner, BannerPosition::TopRight, BannerPosition::Center);
    run.Run(0.2);
    auto banner = Visible(run, "max", "Banner");
    ASSERT_TRUE(banner.has_value());
    // AdMob's code for the same corner is 3, so a 2 also proves that the mediation table was used.
    EXPECT_EQ(banner->PositionCode, 2) << "MAX's top-right";
    EXPECT_FALSE(Visible(run, "admob", "Banner"));
}

// ---- IsAdShowing ----

struct Release {
    const char* name;
    InterstitialType type;
    // Start-up settings for the run. The Max row turns AdMob's interstitial off, so a loaded
    // interstitial can only be MAX's; the Admob row needs none, because its type asks for the
    // direct network.
    std::vector<std::string> sets;  // leave one network's interstitial ready
};

class AdShowingRelease : public ::testing::TestWithParam<Release> {};

TEST_P(AdShowingRelease, OneSecondOfGameTimeAfterTheCloseAndHeldWhileTimeStands) {
    ServicesRun run(GetParam().sets);
    ASSERT_TRUE(run.Ready());
    ASSERT_TRUE(run.RunUntil([&] { return run.Ads().IsInterstitialLoaded(); }));
    // Both timer flags are off: the cool-down primed at start-up neither refuses this request nor
    // gets restarted.
    run.Ads().ShowIntersitial("Level Win", GetParam().type, false, false);
    // The flag is up as soon as the call returns, before the panel appears.
    ASSERT_TRUE(AdsManager::IsAdShowing);

    // The panel goes up on the network's thread and comes down after the sandbox's time; stop
    // game time the moment it does.
    ASSERT_TRUE(run.RunUntil([&] { return run.Overlay().FullScreen().has_value(); }, 5));
    ASSERT_TRUE(run.RunUntil([&] { return !run.Overlay().FullScreen().has_value(); }, 30));
    host::Time::SetTimeScale(0);
    // Three seconds of frames is well beyond the one-second release, so a release counted in real
    // time would have cleared the flag by now.
    run.Run(3);
    EXPECT_TRUE(AdsManager::IsAdShowing) << "a time scale of 0 holds the flag";

    host::Time::SetTimeScale(1);
    const double resumed = run.Now();

    ASSERT_TRUE(run.RunUntil([] { return !AdsManager::IsAdShowing; }, 5));
    // Now() kept advancing while game time stood still, so the second is measured from the resume.
    // Three frames of tolerance cover the time that ran before the stop and the steps of the
    // polling.
    EXPECT_NEAR(run.Now() - resumed, 1.0, 3 * ServicesRun::FRAME);
}

INSTANTIATE_TEST_SUITE_P(Networks, AdShowingRelease,
                         ::testing::Values(Release{"Admob", InterstitialType::Admob, {}},
                                           Release{"Max", InterstitialType::Mediation, {Fill("admob", "Interstitial", false)}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A paid impression of the mediation network reaches Firebase, AppMetrica, Adjust and
// GameAnalytics, from the network's own thread, once the remote values were applied.
TEST(Revenue, AMediationImpressionReachesTheFourAnalyticsClients) {
    ServicesRun run({"sandbox.max.Interstitial.revenue=0.012", Fill("admob", "Interstitial", false)});
    ASSERT_TRUE(run.Ready());
    // Checked up front because the impression is forwarded only once the remote values are in.
    ASSERT_TRUE(SDKManager::FirebaseInitialized);
    ASSERT_TRUE(run.RunUntil([&] { return run.Max().IsInterstitialLoaded(); }));
    // Start-up writes analytics records of its own; counting from here keeps them from passing for
    // the impression.
    const std::size_t before = run.Session().Trace().Records("analytics").size();
    run.Ads().ShowIntersitial("Level Win", InterstitialType::Mediation, false, false);
    // Waits for the network's paid callback, which comes some time after the show call.
    ASSERT_TRUE(run.RunUntil([&] { return !run.AdsRecords("max", "callback", "paid").empty(); }, 10));
    run.Run(0.1);
    // A set, because only the presence of each client matters and one client may write several
    // records.
    std::set<std::string> clients;
    const auto records = run.Session().Trace().Records("analytics");
    for (std::size_t i = before; i < records.size(); ++i) clients.insert(records[i].value("client", ""));
    for (const char* client : {"firebase", "appmetrica", "adjust", "gameanalytics"})
        EXPECT_TRUE(clients.count(client)) << client;
}

}  // namespace
