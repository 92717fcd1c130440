// The mediation network's banner and MREC adapters on the sandbox network.

#include "tests/ads/MaxFixture.h"

using host::clients::MaxFormat;
using host::clients::MaxProfile;
using KestrelvaneMediation::BannerSize;

namespace {
// Equal bounds take the chance out of the latency. Each load answers 0.5 s after it is asked for,
// which is 30 frames, so the usual Run(0.6) of 36 frames leaves six to spare.
MaxProfile Steady() {
    MaxProfile p;
    for (auto& f : p.Formats) f.LatencyMin = f.LatencyMax = 0.5;
    return p;
}
}  // namespace

class MaxBanner : public MaxFixture {};

TEST_F(MaxBanner, AShowBeforeTheUnitHasLoadedDoesNothingAndLogsNothing) {
    auto& m = Started(Steady());
    // No frame is stepped between this request and the show, so the unit is still waiting for its
    // answer.
    m.LoadBanner(BannerSize::Adaptive);
    // Start-up has already written lines; clearing them makes the search below see only what the
    // show itself logs.
    ClearLines();
    m.ShowBanner(7, false, {0, 0});
    EXPECT_TRUE(Ads("show").empty());
    EXPECT_FALSE(LogHas("Ads Call"));
    EXPECT_FALSE(KestrelvaneMediation::MaxBannerScript::SimpleBannerIsShowing);
}

// Each flag says whether one network call is expected. Adaptive expects the adaptive_banner
// parameter with the value false and no width; Simple_320x50 expects a width of 320 and no
// parameter.
struct SizeCase {
    const char* name;
    BannerSize size;
    bool width320;
    bool adaptiveOff;
};

class MaxBannerSize : public MaxFixture, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(MaxBannerSize, IsSetOnTheUnitAfterItIsCreatedAtTheTopCentre) {
    const auto& c = GetParam();
    auto& m = Started(Steady());
    m.LoadBanner(c.size);
    const auto created = Ads("createBanner");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0]["position"], "TopCenter");
    EXPECT_EQ(created[0]["format"], "Banner");
    const auto widths = Ads("setBannerWidth");
    EXPECT_EQ(widths.size(), c.width320 ? 1u : 0u);
    if (c.width320) {
        EXPECT_EQ(widths[0]["width"], 320.0);
    }
    const auto extras = Ads("setExtraParameter");
    ASSERT_EQ(extras.size(), c.adaptiveOff ? 1u : 0u);
    if (c.adaptiveOff) {
        EXPECT_EQ(extras[0]["key"], "adaptive_banner");
        EXPECT_EQ(extras[0]["value"], "false");
    }
    // Created hidden.
    EXPECT_TRUE(Ads("hide").empty());
    // The network's own state is read as well, because the absence of a hide call does not by
    // itself prove that the banner was created hidden.
    ASSERT_TRUE(network->Banner(banner->ADID).has_value());
    EXPECT_FALSE(network->Banner(banner->ADID)->Visible);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MaxBannerSize,
                         ::testing::Values(SizeCase{"Adaptive", BannerSize::Adaptive, false, true},
                                           SizeCase{"Simple_320x50", BannerSize::Simple_320x50, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both coordinates are exact in binary, so plain equality holds after the widening from float to
// double. A rounding step would turn 12.75 into 13 and fail.
TEST_F(MaxBanner, AFixedPositionIsPassedUnroundedAndTheLogNamesTheAnchoredPosition) {
    auto& m = Started(Steady());
    m.LoadBanner(BannerSize::Adaptive);
    Run(0.6);
    ASSERT_TRUE(m.IsBannerLoaded());
    // The second argument selects the fixed position: the network gets the coordinates, while the
    // log still names the place that 7 stands for.
    m.ShowBanner(7, true, {12.75f, 40.5f});
    const auto moves = Ads("setPosition");
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0]["x"], 12.75);
    EXPECT_EQ(moves[0]["y"], 40.5);
    EXPECT_TRUE(LogHas("Ads Call : Max Banner : True : Position : BottomCenter"));
    EXPECT_TRUE(network->Banner(banner->ADID)->Visible);
    // A second show while shown changes nothing; a hide takes it down once.
    m.ShowBanner(1, false, {0, 0});
    // The second call asked for another position, yet the count stays at one: a banner that is
    // already shown is neither shown again nor moved by a new show record.
    EXPECT_EQ(Ads("show").size(), 1u);
    m.HideBanner();
    m.HideBanner();
    EXPECT_EQ(Ads("hide").size(), 1u);
    EXPECT_FALSE(network->Banner(banner->ADID)->Visible);
}

TEST_F(MaxBanner, TheSquareBannerIsCreatedAtTheBottomCentreAndMovesToAnAnchoredPosition) {
    auto& m = Started(Steady());
    m.LoadMRecAds();
    Run(0.6);
    ASSERT_TRUE(m.IsSqaureBannerLoaded());
    EXPECT_EQ(Ads("createBanner")[0]["position"], "BottomCenter");
    m.ShowSquareBanner(3, false, {0, 0});
    // The fixed-position switch is off, so the move carries a named place and no coordinates. The
    // value 3 gives Centered, which differs from the place of creation and so proves a move.
    EXPECT_EQ(Ads("setPosition")[0]["position"], "Centered");
    EXPECT_TRUE(LogHas("Ads Call : Max MREC : True : Position : Centered"));
    // The two banner kinds keep separate showing flags, and showing one must leave the other's
    // untouched.
    EXPECT_TRUE(KestrelvaneMediation::MaxSqaureBannerScript::SqaureBannerIsShowing);
    EXPECT_FALSE(KestrelvaneMediation::MaxBannerScript::SimpleBannerIsShowing);
}

TEST_F(MaxBanner, AFailedLoadClearsLoadedAndIsNotRetriedByTheAdapter) {
    MaxProfile p = Steady();
    // No load can succeed now. The failure answers after 0.5 s, and the rest of the 5 s run is
    // time in which a retry would show as a second createBanner.
    p[MaxFormat::Banner].Fill = 0;
    p[MaxFormat::Banner].RefreshSeconds = 0;
    auto& m = Started(p);
    m.LoadBanner(BannerSize::Adaptive);
    Run(5.0);
    EXPECT_TRUE(banner->callbackreceived);
    EXPECT_FALSE(banner->isloaded);
    EXPECT_FALSE(m.IsBannerLoaded());
    // A failure counts as a received answer. This is what lets a waiting caller tell "answered
    // without an ad" from "not answered yet".
    EXPECT_TRUE(m.IsAnyBannerCallBackReceived());
    EXPECT_EQ(Ads("createBanner").size(), 1u);
    EXPECT_TRUE(LogHas("Max Banner :  failed to load with error code:  : NoFill"));
}

TEST_F(MaxBanner, ARefreshRaisesANewLoadedAnswerAndAShownBannerIsPaidForEachAd) {
    Ready(true, false);
    MaxProfile p = Steady();
    p[MaxFormat::Banner].RefreshSeconds = 3;
    auto& m = Started(p);
    m.LoadBanner(BannerSize::Adaptive);
    Run(0.6);
    EXPECT_EQ(Ads("callback", "loaded").size(), 1u);
    EXPECT_TRUE(Ads("callback", "paid").empty());  // hidden: nobody sees it
    m.ShowBanner(1, false, {0, 0});
    Run(0.1);
    EXPECT_EQ(Ads("callback", "paid").size(), 1u);
    // The run is longer than one refresh of 3 s with its half second of latency, and too short for
    // two, so exactly one more ad is expected.
    Run(3.6);
    EXPECT_EQ(Ads("callback", "loaded").size(), 2u);
    EXPECT_EQ(Ads("callback", "paid").size(), 2u);
    int impressions = 0;
    // One paid ad is reported to several analytics clients. Keeping to one client and one event
    // name makes the count equal the number of ads.
    for (auto& call : clients.Calls())
        if (call.Client == "firebase" && call.Args.dump().find("ad_impression") != std::string::npos) ++impressions;
    EXPECT_EQ(impressions, 2);
}
