// The mediation network's interstitial and rewarded video adapters on the sandbox network:
// load, ready per unit, show, close, reload, the retry back-off, rewards and revenue.

#include <stdexcept>

#include "ads/MaxRewardedInterstitialScript.h"
#include "tests/ads/MaxFixture.h"

using host::clients::MaxFormat;
using host::clients::MaxFormatProfile;
using host::clients::MaxProfile;

namespace {
// Loads answer after exactly half a second; full-screen ads stay up 3 s, rewards after 2 s.
MaxProfile Steady() {
    MaxProfile p;
    for (auto& f : p.Formats) {
        // With equal bounds each load answers exactly on time. The reward comes a second before
        // the ad closes, which leaves room for the half-second delay before the caller's callback
        // runs.
        f.LatencyMin = f.LatencyMax = 0.5;
        f.ShowSeconds = 3;
        f.RewardSeconds = 2;
    }
    return p;
}
}  // namespace

class MaxFullscreen : public MaxFixture {};

TEST_F(MaxFullscreen, InterstitialLoadsShowsClosesAndLoadsAgain) {
    auto& m = Started(Steady());
    m.LoadInterstitial();
    // No frame has been stepped since the request, so the answer cannot have arrived yet.
    EXPECT_FALSE(m.IsInterstitialLoaded());
    Run(0.6);
    ASSERT_TRUE(m.IsInterstitialLoaded());
    EXPECT_TRUE(interstitial->callbackreceived);
    // The network keeps the ad in its unit: another unit of the same format is not ready.
    EXPECT_FALSE(network->IsAdReady(MaxFormat::Interstitial, "another-unit"));
    EXPECT_TRUE(LogHas("Ads Server CallBack : Max Interstitial :  loaded"));

    m.ShowInterstitial("Level Win");
    // The flag is set by the call itself, before the network has displayed anything, so other code
    // in the same frame already sees an ad as showing.
    EXPECT_TRUE(policy.showing);
    EXPECT_EQ(interstitial->placement, "Level Win");
    EXPECT_TRUE(LogHas("Ads Call : Max Interstitial : True"));
    const auto shows = Ads("show");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0]["placement"], "");  // the network is given no placement
    Run(0.2);
    ASSERT_TRUE(overlay.FullScreen().has_value());
    EXPECT_EQ(overlay.FullScreen()->Network, "max");
    EXPECT_FALSE(m.IsInterstitialLoaded());  // the ad is used up by its show

    // Closed after its time on screen; a new load goes out at once.
    Run(3.0);
    // By now 3.2 s have passed since the show. The ad closed at about 3 s and the reload followed
    // at once, while the showing flag is still held for the rest of its second.
    ASSERT_EQ(Ads("callback", "closed").size(), 1u);
    EXPECT_FALSE(overlay.FullScreen().has_value());
    EXPECT_EQ(Ads("load").size(), 2u);
    EXPECT_TRUE(policy.showing);
    // The time of the close is taken from its record, not from the clock, because the run above
    // has already gone past it.
    const double closedAt = Ads("callback", "closed")[0]["t"];
    while (policy.showing && Now() < closedAt + 2) Run(FRAME);
    // The loop above gives up 2 s after the close, so a flag that is never released fails this
    // check instead of hanging the test.
    EXPECT_NEAR(Now() - closedAt, 1.0, 2 * FRAME);  // released 1 s of game time after the close
    Run(0.6);
    EXPECT_TRUE(m.IsInterstitialLoaded());
}

TEST_F(MaxFullscreen, AShowOfAnUnloadedUnitDoesNothing) {
    // Nothing has been requested, so both units are empty when the shows are asked for.
    auto& m = Started(Steady());
    ClearLines();
    m.ShowInterstitial("Level Win");
    m.ShowRewardedAd("Revive", [] {});
    EXPECT_FALSE(policy.showing);
    EXPECT_TRUE(Ads("show").empty());
    EXPECT_FALSE(LogHas("Ads Call"));
    // A refused show must not keep the caller's callback, or a later ad could pay out a reward
    // that belongs to this request.
    EXPECT_TRUE(rewarded->RewardedVideoCallBack.empty());
}

TEST_F(MaxFullscreen, AFailedDisplayReleasesTheFlagASecondLaterAndLoadsAgain) {
    MaxProfile p = Steady();
    // Every display attempt now fails, while loads still succeed, so the test reaches the show
    // with a ready ad.
    p[MaxFormat::Interstitial].ShowFailure = 1;
    auto& m = Started(p);
    m.LoadInterstitial();
    Run(0.6);
    m.ShowInterstitial("Level Win");
    Run(0.2);
    ASSERT_EQ(Ads("callback", "showFailed").size(), 1u);
    // The replacement load does not wait for the flag: it has already gone out while the flag is
    // still held.
    EXPECT_EQ(Ads("load").size(), 2u);
    EXPECT_TRUE(LogHas("Max Interstitial :  failed to display with error code:  : AdDisplayFailed"));
    EXPECT_TRUE(policy.showing);
    Run(1.0);
    EXPECT_FALSE(policy.showing);
}

// The last failure's retry lies beyond the final answer and is not awaited, so the first case has
// eight failures but seven delays.
struct BackOffCase {
    const char* name;
    std::vector<bool> fills;      // the answer of each load, in order
    std::vector<double> delays;   // from each failure to the next load
};

class MaxBackOff : public MaxFixture, public ::testing::WithParamInterface<BackOffCase> {};

TEST_P(MaxBackOff, FailedLoadsRetryAfterTheBackOffAndASuccessResetsIt) {
    const auto& c = GetParam();
    MaxProfile p = Steady();
    auto& m = Started(p);
    // A copy of the steady profile in which just the fill changes from answer to answer, so the
    // latency stays at 0.5 s throughout.
    MaxFormatProfile f = p[MaxFormat::Interstitial];
    // Sets the outcome of the load that is still to be asked for. An index past the end of the
    // list gives a failure, which matters for any load that goes out after the last awaited
    // answer.
    auto answerNext = [&](std::size_t i) {
        f.Fill = i < c.fills.size() && c.fills[i] ? 1.0 : 0.0;
        network->SetFormatProfile(MaxFormat::Interstitial, f);
    };
    answerNext(0);
    m.LoadInterstitial();
    std::vector<double> delays;
    // Counts the answers seen so far and so is also the index of the next one. The loop below
    // allows 4000 steps of 0.1 s, or 400 s; the longest case needs about 194 s, made of 190 s of
    // back-off and eight latencies of 0.5 s.
    std::size_t answers = 0;
    // Watched every tenth of a second: the next answer is chosen long before the retry asks.
    for (int step = 0; step < 10 * 400 && answers < c.fills.size(); ++step) {
        Run(0.1);
        const auto loaded = Ads("callback", "loaded"), failed = Ads("callback", "loadFailed");
        // Answers are at least half a second apart, so a step of 0.1 s sees at most one new one
        // and the counter can simply go up by one.
        if (loaded.size() + failed.size() == answers) continue;
        ++answers;
        // Must come before the next request goes out. The shortest wait is the 2 s after a first
        // failure, or the 3 s a shown ad stays up after a success.
        answerNext(answers);
        // After a success the ad is shown: its close asks for the next one.
        if (c.fills[answers - 1] && answers < c.fills.size()) m.ShowInterstitial("Level Win");
    }
    ASSERT_EQ(answers, c.fills.size());
    const auto loads = Ads("load");
    const auto failures = Ads("callback", "loadFailed");
    // Starts at the second load, since the first was asked for by the test and follows no failure.
    // The index moves only forwards, as both lists are in time order.
    std::size_t load = 1;
    for (auto& failure : failures) {
        const double at = failure["t"];
        while (load < loads.size() && loads[load]["t"].get<double>() < at) ++load;
        // The first load at or after the failure is its retry. In the second case the failure at
        // about 19.5 s passes over the load sent by the close at about 19 s and pairs with the one
        // at 21.5 s, giving 2. A failure with no later load adds nothing.
        if (load < loads.size()) delays.push_back(loads[load]["t"].get<double>() - at);
    }
    ASSERT_GE(delays.size(), c.delays.size());
    // In the first case the wait doubles from 2 s to 64 s and then stays there. In the second it
    // has reached 8 s when a load succeeds, and the next failure starts again at 2 s.
    for (std::size_t i = 0; i < c.delays.size(); ++i) EXPECT_NEAR(delays[i], c.delays[i], 2 * FRAME) << "retry " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, MaxBackOff,
    ::testing::Values(BackOffCase{"DoublingToAMinute", {false, false, false, false, false, false, false, false},
                                  {2, 4, 8, 16, 32, 64, 64}},
                      BackOffCase{"ThreeFailuresASuccessAFailure", {false, false, false, true, false, true}, {2, 4, 8, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MaxFullscreen, TheRewardRunsTheCallerHalfASecondAfterItIsGranted) {
    auto& m = Started(Steady());
    m.LoadRewardedAd();
    Run(0.6);
    ASSERT_TRUE(m.IsVideoLoaded());
    int rewards = 0;
    // It adds 100 where the real callback adds 1, so if it ran as well the total would give it
    // away.
    rewarded->RewardedVideoCallBack.push_back([&] { rewards += 100; });  // a stale one, replaced by the show
    m.ShowRewardedAd("Revive", [&] { ++rewards; });
    EXPECT_TRUE(LogHas("Ads Call : Max Rewarded :  is : True"));
    ASSERT_EQ(rewarded->RewardedVideoCallBack.size(), 1u);
    // The reward is granted at 2 s and its callback is due at 2.5 s, so at 2.2 s the grant is on
    // record but the caller has not run.
    Run(2.2);
    ASSERT_EQ(Ads("callback", "reward").size(), 1u);
    const double rewardAt = Ads("callback", "reward")[0]["t"];
    EXPECT_EQ(rewards, 0);
    while (rewards == 0 && Now() < rewardAt + 1) Run(FRAME);
    EXPECT_EQ(rewards, 1);
    EXPECT_NEAR(Now() - rewardAt, 0.5, 2 * FRAME);
    EXPECT_TRUE(rewarded->RewardedVideoCallBack.empty());
    // Carries the run past the close at 3 s and the release of the flag a second later, so a
    // second call of the callback would show in the total.
    Run(3.0);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(policy.showing);
}

TEST_F(MaxFullscreen, ARewardCallbackThatThrowsIsReportedAndTheListStillEmpties) {
    auto& m = Started(Steady());
    m.LoadRewardedAd();
    Run(0.6);
    m.ShowRewardedAd("Revive", [] { throw std::runtime_error("the shop is closed"); });
    // Covers the grant at 2 s, the throwing callback at 2.5 s and the close at 3 s.
    Run(3.5);
    EXPECT_TRUE(rewarded->RewardedVideoCallBack.empty());
    bool reported = false;
    // The report is looked for in the arguments of every recorded call, so it does not matter
    // which client carries it.
    for (auto& call : clients.Calls())
        if (call.Args.dump().find("GiveReward_Max : the shop is closed") != std::string::npos) reported = true;
    EXPECT_TRUE(reported);
    // The run goes on: the closed ad is replaced by a new load.
    EXPECT_EQ(Ads("callback", "closed").size(), 1u);
    EXPECT_EQ(Ads("load").size(), 2u);
}

TEST_F(MaxFullscreen, ARewardedAdClosedBeforeItsCountdownGrantsNothing) {
    auto& m = Started(Steady());
    m.LoadRewardedAd();
    Run(0.6);
    bool rewardedOnce = false;
    m.ShowRewardedAd("Revive", [&] { rewardedOnce = true; });
    Run(0.5);
    // The ad has been up for half a second, well short of the 2 s its reward needs. The result is
    // asserted because the rest of the test means nothing unless an ad was there to close.
    ASSERT_TRUE(overlay.RequestClose());
    // Runs past the moment at which the reward callback would have come, at 2.5 s, and past the
    // flag's release a second after the early close.
    Run(3.0);
    EXPECT_FALSE(rewardedOnce);
    EXPECT_TRUE(Ads("callback", "reward").empty());
    EXPECT_EQ(Ads("callback", "closed").size(), 1u);
    EXPECT_FALSE(policy.showing);
}

TEST_F(MaxFullscreen, APaidImpressionReachesTheFourAnalyticsClients) {
    Ready(true, true);
    MaxProfile p = Steady();
    p[MaxFormat::Interstitial].Revenue = 0.0125;
    p[MaxFormat::Interstitial].NetworkName = "Pangle";
    auto& m = Started(p);
    m.LoadInterstitial();
    Run(0.6);
    // Start-up and loading may have sent calls of their own; from here on the list holds what
    // follows from the show.
    clients.Clear();
    m.ShowInterstitial("Level Win");
    Run(0.3);
    std::map<std::string, nlohmann::json> byClient;
    // The key joins client and operation, and a later call with the same key replaces an earlier
    // one, so each entry holds the last call of its kind.
    for (auto& call : clients.Calls()) byClient[call.Client + "." + call.Op] = call.Args;
    ASSERT_TRUE(byClient.count("firebase.logEvent"));
    ASSERT_TRUE(byClient.count("adjust.trackAdRevenue"));
    ASSERT_TRUE(byClient.count("appmetrica.reportAdRevenue"));
    ASSERT_TRUE(byClient.count("gameanalytics.ad"));
    const std::string all = byClient["firebase.logEvent"].dump() + byClient["adjust.trackAdRevenue"].dump() +
                            byClient["appmetrica.reportAdRevenue"].dump() + byClient["gameanalytics.ad"].dump();
    EXPECT_NE(byClient["firebase.logEvent"].dump().find("ad_impression"), std::string::npos);
    EXPECT_NE(byClient["firebase.logEvent"].dump().find("Pangle"), std::string::npos);
    // Adjust is given the format joined to the unit's id, while the two checks below find the
    // placement in lower case for AppMetrica and unchanged for GameAnalytics.
    EXPECT_NE(byClient["adjust.trackAdRevenue"].dump().find(std::string("Interstitial_") + interstitial->ADID), std::string::npos);
    EXPECT_NE(byClient["appmetrica.reportAdRevenue"].dump().find("level win"), std::string::npos);
    EXPECT_NE(byClient["gameanalytics.ad"].dump().find("Level Win"), std::string::npos);
    // The four reports are searched as one text, so this proves that the amount reached at least
    // one of them, not each.
    EXPECT_NE(all.find("0.0125"), std::string::npos);
}

TEST_F(MaxFullscreen, TheRewardedInterstitialLogsToTheHostWhateverTheSwitchAndLeavesIsAdShowingAlone) {
    Logging(false);  // its lines do not depend on the services' logging
    Started(Steady());
    // Added after start-up, so the manager neither holds nor hooks this adapter; the test has to
    // give it a unit id and hook it by hand.
    auto& adapter = manager->gameObject().AddComponent<KestrelvaneMediation::MaxRewardedInterstitialScript>();
    adapter.ADID = "5e0c7a9b13d2f486";
    adapter.HookEvents();  // subscribes, then loads
    // A single load also shows that start-up by itself asked for none.
    ASSERT_EQ(Ads("load").size(), 1u);
    Run(0.6);
    EXPECT_TRUE(adapter.IsCallBackReceived());
    EXPECT_TRUE(adapter.IsLoaded());
    EXPECT_TRUE(LogHas("Rewarded interstitial ad loaded"));
    adapter.Show();
    // The other full-screen adapters raise the flag inside the show call, so looking straight
    // after this one is enough to see the difference.
    EXPECT_FALSE(policy.showing);
    // Long enough for the display, the reward at 2 s, the close at 3 s and the reload that follows
    // it.
    Run(3.5);
    for (const char* line : {"Rewarded interstitial ad displayed", "Rewarded interstitial ad revenue paid",
                             "Rewarded interstitial ad received reward", "Rewarded interstitial ad dismissed"})
        EXPECT_TRUE(LogHas(line)) << line;
    // Loaded again after the close; revenue is only logged, never reported.
    EXPECT_EQ(Ads("load").size(), 2u);
    for (auto& call : clients.Calls()) EXPECT_NE(call.Op, "trackAdRevenue") << call;
}
