// The resume rule in whole runs: which ad a return to the application asks for, in the rule's
// order (the rewarded ad from the second session with its notice panel, the mediation
// interstitial, the start-up ad rules, the app-open ad), and nothing while an ad is on screen.

#include <gtest/gtest.h>

#include <algorithm>

#include "ads/AdsManager.h"
#include "host/prefs/PlayerPrefs.h"
#include "services/ApplicationPauseADScript.h"
#include "tests/ads/ServicesRun.h"

namespace KestrelvaneMediation {
namespace {

// "network format placement" of a full-screen show request.
using Shown = std::string;

// Leaves the application and comes back once the start-up ad is over and the ads are loaded;
// the show requests made in the next `seconds`.
std::vector<Shown> ResumeAndWatch(ServicesRun& run, double seconds = 3) {
    if (!run.Ready()) throw std::runtime_error("the services never became ready");
    run.RunUntil([] { return !AdsManager::IsAdShowing; });
    run.Run(20);  // every format loaded again
    const std::size_t before = run.AdsRecords({}, "show").size();
    run.Host().NotifyPause(true);
    run.Host().NotifyPause(false);
    run.Run(seconds);
    std::vector<Shown> out;
    const auto shows = run.AdsRecords({}, "show");
    for (std::size_t i = before; i < shows.size(); ++i) {
        const nlohmann::json& f = shows[i].contains("args") ? shows[i]["args"] : shows[i];
        const std::string format = f.value("format", "");
        if (format == "Banner" || format == "SqaureBanner") continue;  // banners shown again
        out.push_back(f.value("network", "") + " " + format + " " + f.value("placement", ""));
    }
    return out;
}

std::function<void()> EarlierSessions(int sessions) {
    return [sessions] { host::PlayerPrefs::SetInt("SeasionNumber", sessions); };
}

TEST(ResumeAds, TheRuleAsksForTheFirstAdItsOrderAllows) {
    struct Case {
        const char* name;
        int earlierSessions;
        const char* rewardedTimer;
        const char* maxApplicationAds;
        const char* shown;  // the first full-screen show request
    };
    const Case cases[] = {
        // The mediation network's shows carry no placement in its records.
        {"second session, mediation allowed: its rewarded video", 1, "30", "true", "max Rewarded "},
        {"second session, direct network: its rewarded interstitial", 1, "30", "false",
         "admob RewardedIntersititial OnAppPauseReward"},
        {"rewarded switched off: the mediation interstitial", 1, "-1", "true", "max Interstitial "},
        {"first session: never the rewarded ad", 0, "30", "true", "max Interstitial "},
        {"no mediation ads on resume: the start-up ad rules", 1, "-1", "false", "admob Interstitial AdmobSplashIntersitial"},
    };
    for (const Case& c : cases) {
        ServicesRun run({std::string("Services/SDKManager.RewardedInterTimer=") + c.rewardedTimer,
                         std::string("Services/SDKManager.EnableMaxApplicationAds=") + c.maxApplicationAds},
                        EarlierSessions(c.earlierSessions));
        const auto shown = ResumeAndWatch(run);
        ASSERT_FALSE(shown.empty()) << c.name;
        EXPECT_EQ(shown[0], c.shown) << c.name;
    }
}

TEST(ResumeAds, TheNoticePanelComesTwoSecondsBeforeTheRewardedAd) {
    ServicesRun run({"Services/SDKManager.RewardedInterTimer=30", "Services/SDKManager.EnableMaxApplicationAds=true"},
                    EarlierSessions(1));
    host::Object* panel = run.Host().Find("Services/BeforeRIPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(ResumeAndWatch(run, 1.9).empty()) << "the ad waits for the panel";
    EXPECT_TRUE(panel->activeSelf());
    run.Run(0.2);
    EXPECT_FALSE(panel->activeSelf());
    std::size_t rewarded = 0;
    for (auto& r : run.AdsRecords("max", "show")) rewarded += (r.contains("args") ? r["args"] : r).value("format", "") == "Rewarded";
    EXPECT_EQ(rewarded, 1u);
}

TEST(ResumeAds, NothingWhileAnAdIsOnScreen) {
    ServicesRun run({"Services/SDKManager.RewardedInterTimer=30", "Services/SDKManager.EnableMaxApplicationAds=true"},
                    EarlierSessions(1));
    ASSERT_TRUE(run.Ready());
    AdsManager::IsAdShowing = true;
    const std::size_t before = run.AdsRecords({}, "show").size();
    run.Host().NotifyPause(true);
    run.Host().NotifyPause(false);
    run.Run(3);
    EXPECT_EQ(run.AdsRecords({}, "show").size(), before);
    AdsManager::IsAdShowing = false;
}

}  // namespace
}  // namespace KestrelvaneMediation
