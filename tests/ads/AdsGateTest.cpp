// The gates of every show operation, row by row: each run is the program's own start-up from a
// fresh data directory against both sandbox networks, every format loaded, then one condition
// set and one operation called. Whether a show reached a network is read from the trace.

#include <gtest/gtest.h>

#include "tests/ads/ServicesRun.h"

using namespace KestrelvaneMediation;

namespace {

enum class Op { AppOpen, Banners, Interstitial, PauseInterstitial, RewardedVideo, PauseRewardedVideo, RewardedInterstitial, Splash };
enum class Condition { None, AdsRemoved, Review, Memory1024, AdShowing, CoolDown };

const char* OpName(Op op) {
    static const char* names[] = {"AppOpen", "Banners", "Interstitial", "PauseInterstitial",
                                  "RewardedVideo", "PauseRewardedVideo", "RewardedInterstitial", "Splash"};
    return names[static_cast<int>(op)];
}
const char* ConditionName(Condition c) {
    static const char* names[] = {"None", "AdsRemoved", "Review", "Memory1024", "AdShowing", "CoolDown"};
    return names[static_cast<int>(c)];
}

struct Row {
    Op op;
    Condition condition;
    bool shows;
};

// Every format of both networks has answered with an ad.
bool EverythingLoaded(ServicesRun& run) {
    AdMobManager& a = run.Admob();
    MaxManager& m = run.Max();
    return a.IsAppOpenLoaded() && a.IsSplashInterstitialLoaded() && a.IsBannerLoaded() && a.IsSqaureBannerLoaded() &&
           a.IsInterstitialLoaded() && a.IsVideoLoaded() && a.IsRewardedInterstitialLoaded() && m.IsBannerLoaded() &&
           m.IsSqaureBannerLoaded() && m.IsInterstitialLoaded() && m.IsVideoLoaded();
}

bool BannersVisible(ServicesRun& run) {
    for (auto& b : run.Overlay().Banners())
        if (b.Visible) return true;
    return false;
}

void Apply(ServicesRun& run, Condition c) {
    AdsManager& ads = run.Ads();
    // The first cool-down is primed at start-up; every row but the cool-down one starts past it.
    ads.AdTimeExtra = -1;
    ads.CanShowAdNow = true;
    switch (c) {
        case Condition::None: break;
        case Condition::AdsRemoved: AdsManager::SetAdsRemoved(); break;
        case Condition::Review: run.Sdk().REVIEW_BOOL = true; break;
        case Condition::Memory1024: run.Session().Device().SystemMemoryMB = 1024; break;
        case Condition::AdShowing: AdsManager::IsAdShowing = true; break;
        case Condition::CoolDown:
            ads.AdTimeExtra = 10;
            ads.CanShowAdNow = false;
            break;
    }
}

void Call(AdsManager& ads, Op op) {
    switch (op) {
        case Op::AppOpen: ads.ShowAppOpen(); break;
        case Op::Banners: ads.ShowBanners(BannerType::Both, BannerPosition::BottomCenter, BannerPosition::Center); break;
        case Op::Interstitial: ads.ShowIntersitial("Level Win", InterstitialType::Mediation, true, true); break;
        case Op::PauseInterstitial: ads.ShowOnlyMaxInterstitialForApplicationPauseAD("Pause"); break;
        case Op::RewardedVideo: ads.ShowRewardedVideo("Revive", [] {}); break;
        case Op::PauseRewardedVideo: ads.ShowOnlyMaxRewardedVideoForApplicationPauseAD("Pause", [] {}); break;
        case Op::RewardedInterstitial: ads.ShowRewardedInterstitial("Bonus", [] {}); break;
        case Op::Splash: ads.ShowSplashAd(2, true); break;
    }
}

class Gates : public ::testing::TestWithParam<Row> {};

TEST_P(Gates, DecideWhetherTheShowReachesANetwork) {
    const Row row = GetParam();
    ServicesRun run;
    ASSERT_TRUE(run.Ready());
    ASSERT_TRUE(run.RunUntil([&] { return EverythingLoaded(run); })) << "every format loads in the sandbox";
    ASSERT_FALSE(AdsManager::IsAdShowing) << "a first session shows no start-up ad";

    if (row.op == Op::Banners) {
        // Banners up first: a refused request takes them down.
        Call(run.Ads(), row.op);
        run.Run(2 * ServicesRun::FRAME);
        ASSERT_TRUE(BannersVisible(run));
    }
    Apply(run, row.condition);
    const std::size_t showsBefore = run.AdsRecords({}, "show").size();
    Call(run.Ads(), row.op);
    run.Run(2 * ServicesRun::FRAME);
    const std::size_t shows = run.AdsRecords({}, "show").size() - showsBefore;
    EXPECT_EQ(shows > 0, row.shows) << shows << " shows";
    if (row.op == Op::Banners) {
        EXPECT_EQ(BannersVisible(run), row.shows);
    }
}

std::vector<Row> Rows() {
    std::vector<Row> rows;
    for (Op op : {Op::AppOpen, Op::Banners, Op::Interstitial, Op::PauseInterstitial, Op::RewardedVideo,
                  Op::PauseRewardedVideo, Op::RewardedInterstitial, Op::Splash}) {
        const bool rewardedVideo = op == Op::RewardedVideo || op == Op::PauseRewardedVideo;
        rows.push_back({op, Condition::None, true});
        rows.push_back({op, Condition::AdsRemoved, rewardedVideo});  // removed ads still allow rewarded videos
        rows.push_back({op, Condition::Review, false});
        rows.push_back({op, Condition::Memory1024, false});
        // Banners and the start-up ad do not test the flag themselves (the splash adapter does).
        if (op != Op::Splash) rows.push_back({op, Condition::AdShowing, op == Op::Banners});
        rows.push_back({op, Condition::CoolDown, op != Op::Interstitial});
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Table, Gates, ::testing::ValuesIn(Rows()), [](const auto& info) {
    return std::string(OpName(info.param.op)) + "_" + ConditionName(info.param.condition);
});

}  // namespace
