// The start-up loading sequence: its order, its skips, its time-outs and its log lines, in the
// program's own start-up against both sandbox networks. Testing builds log, so every run here
// is one; the MAX entries carry the cases, as the direct network's sample units always fill.
// The remote fetch fails in these runs: a fetched verbose switch of false would silence the log.

#include <gtest/gtest.h>

#include "host/prefs/PlayerPrefs.h"
#include "tests/ads/ServicesRun.h"

using namespace KestrelvaneMediation;

namespace {

// The tests use this line in two ways: as proof that the sequence began, and through FrameOfLog as
// the frame against which a skipped entry is measured.
const std::string START_LINE = "Ads Status : Ads Loading Started With Strategy waituntill Delay";

// The list is taken by value, so the two shared settings can go in front while the case's own
// settings keep their order behind them.
std::vector<std::string> Testing(std::vector<std::string> sets) {
    sets.insert(sets.begin(), {"Services/SDKManager.tempInTestingMode=true", "sandbox.firebase.fetch=failure"});
    return sets;
}

struct Load {
    std::string network, format;
    double t;
    long f;
};

// The load requests, in order.
std::vector<Load> Loads(ServicesRun& run) {
    std::vector<Load> out;
    for (auto& r : run.AdsRecords({}, "load")) {
        // A record that lacks a field falls back to an empty string or zero instead of throwing,
        // so a malformed record shows up as a load that FirstLoad cannot match.
        out.push_back({r.value("network", ""), r.value("format", ""), r.value("t", 0.0), r.value("f", 0L)});
    }
    return out;
}
// Returns a pointer into the vector it was given, or null when nothing matches. The caller must
// keep that vector in a named variable and leave it unchanged while the pointer is in use; a
// temporary would leave it dangling.
const Load* FirstLoad(const std::vector<Load>& loads, const std::string& network, const std::string& format) {
    for (auto& l : loads)
        if (l.network == network && l.format == format) return &l;
    return nullptr;
}

// Runs until the sequence has logged `line`.
bool RunUntilLogged(ServicesRun& run, const std::string& line, double limit = 60) {
    return run.RunUntil([&] { return run.Logged(line); }, limit);
}

// The failure answers after exactly 1 s while the time-out is 10 s, so the gap between the two
// requests tells which of them moved the sequence on: about 1 s for the answer, about 10 s for the
// time-out.
TEST(LoadingSequence, AFailedAnswerMovesOnAtOnce) {
    ServicesRun run(Testing({"Services/AdsManager.AdsLoadingOrder=[\"MaxInterstitial\", \"MaxRewardedVideo\"]",
                             "Services/AdsManager.AdRequestTimeOutValue=10", "sandbox.max.Interstitial.fill=0",
                             "sandbox.max.Interstitial.latencyMin=1", "sandbox.max.Interstitial.latencyMax=1"}));
    // The second entry's line is waited for first. Once it is there, the start line and the first
    // entry's line can be checked without running further.
    ASSERT_TRUE(RunUntilLogged(run, "Ads Status : MaxRewardedVideo : True : TimedOut : False"));
    EXPECT_TRUE(run.Logged(START_LINE));
    EXPECT_TRUE(run.Logged("Ads Status : MaxIntersitial : False : TimedOut : False"));

    const auto loads = Loads(run);
    const Load* interstitial = FirstLoad(loads, "max", "Interstitial");
    const Load* rewarded = FirstLoad(loads, "max", "Rewarded");
    ASSERT_TRUE(interstitial && rewarded);
    // Both pointers lead into the same vector, which is in request order, so the lower address is
    // the earlier request.
    EXPECT_LT(interstitial, rewarded) << "in the order set on the object";
    EXPECT_NEAR(rewarded->t - interstitial->t, 1.0, 0.1) << "the next entry as soon as the failure answered";
    // The time-out objects live on and destroy themselves after their time.
    EXPECT_NE(run.Host().Find("MaxIntersitialTimeOut"), nullptr);
    // Eleven seconds outlast the 10 s time-out of both objects, including the rewarded one, which
    // was created about a second after the other.
    run.Run(11);
    EXPECT_EQ(run.Host().Find("MaxIntersitialTimeOut"), nullptr);
    EXPECT_EQ(run.Host().Find("MaxRewardedVideoTimeOut"), nullptr);
}

struct TimeOutCase {
    const char* name;
    int timeout;
    double expectedGap;         // seconds between the two requests
    // With 0 the sequence gives up on the rewarded entry as well, so the expected text has to be
    // part of the case.
    const char* secondLine;     // the rewarded entry's line: a time-out of 0 catches it too
};

class LoadingTimeOut : public ::testing::TestWithParam<TimeOutCase> {};

// The interstitial's answer takes 30 s, longer than either time-out in the cases, so a gap of 10 s
// or of about one frame can only come from the time-out.
TEST_P(LoadingTimeOut, NoAnswerMovesOnAfterTheTimeOut) {
    const TimeOutCase c = GetParam();
    ServicesRun run(Testing({"Services/AdsManager.AdsLoadingOrder=[\"MaxInterstitial\", \"MaxRewardedVideo\"]",
                             "Services/AdsManager.AdRequestTimeOutValue=" + std::to_string(c.timeout),
                             "sandbox.max.Interstitial.latencyMin=30", "sandbox.max.Interstitial.latencyMax=30"}));
    ASSERT_TRUE(RunUntilLogged(run, "Ads Status : MaxIntersitial : False : TimedOut : True"));
    ASSERT_TRUE(RunUntilLogged(run, c.secondLine));
    const auto loads = Loads(run);
    const Load* interstitial = FirstLoad(loads, "max", "Interstitial");
    const Load* rewarded = FirstLoad(loads, "max", "Rewarded");
    ASSERT_TRUE(interstitial && rewarded);
    // Three frames of slack cover the stepping. For the 0 case the expected gap is one frame, so
    // requests up to four frames apart still pass.
    EXPECT_NEAR(rewarded->t - interstitial->t, c.expectedGap, 3 * ServicesRun::FRAME);

    // The late answer is the adapter's as usual.
    ASSERT_TRUE(run.RunUntil([&] { return run.Max().IsInterstitialLoaded(); }, 40));
}

// The last argument turns each case's name into the test's suffix, such as TenSeconds. The names
// must be unique and made of letters, digits and underscores, or the test library rejects them.
INSTANTIATE_TEST_SUITE_P(Values, LoadingTimeOut,
                         ::testing::Values(TimeOutCase{"TenSeconds", 10, 10.0,
                                                       "Ads Status : MaxRewardedVideo : True : TimedOut : False"},
                                           TimeOutCase{"Zero", 0, ServicesRun::FRAME,
                                                       "Ads Status : MaxRewardedVideo : False : TimedOut : True"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The order holds one entry switched off, one that loads and one number that names no entry, so
// both kinds of skip are seen in a single run.
TEST(LoadingSequence, AnEntryNotInUseIsLoggedAndSkippedInTheSameFrame) {
    ServicesRun run(Testing({"Services/AdsManager.AdsLoadingOrder=[\"MaxInterstitial\", \"MaxRewardedVideo\", 12]",
                             "Services/MAX/Interstitial/MaxIntersititialScript.IsUsing=false"}));
    ASSERT_TRUE(RunUntilLogged(run, "Ads Status : MaxRewardedVideo : True : TimedOut : False"));
    EXPECT_TRUE(run.Logged("Ads Status : MaxIntersitial : IsUsing : False : IsRemoveAds : False"));
    const auto loads = Loads(run);
    EXPECT_EQ(FirstLoad(loads, "max", "Interstitial"), nullptr);
    const Load* rewarded = FirstLoad(loads, "max", "Rewarded");
    ASSERT_NE(rewarded, nullptr);
    // The switched-off interstitial stands first in the order. If its skip waited for even one
    // frame, the rewarded request would carry a later frame number than the start line.
    EXPECT_EQ(rewarded->f, run.FrameOfLog(START_LINE)) << "a skipped entry costs no frame";
    // The wait above ends as soon as the rewarded line appears, which may be before the third
    // entry is handled. The extra second gives it time to be reached before its silence is
    // checked.
    run.Run(1);
    for (auto& line : run.Lines())
        EXPECT_EQ(line.find("Ads Status : 12"), std::string::npos) << "a value outside the list is skipped silently";
}

TEST(LoadingSequence, AnEntryListedTwiceIsRequestedAgainWithoutWaiting) {
    ServicesRun run(Testing({"Services/AdsManager.AdsLoadingOrder=[\"MaxRewardedVideo\", \"MaxRewardedVideo\"]"}));
    const std::string done = "Ads Status : MaxRewardedVideo : True : TimedOut : False";
    ASSERT_TRUE(RunUntilLogged(run, done));
    // RunUntilLogged stops at the first of the two lines. A tenth of a second is all the second
    // entry gets to write its own.
    run.Run(0.1);
    int lines = 0;
    // Whole lines are compared, so a time-out or a failure of the second entry would not be
    // counted.
    for (auto& line : run.Lines()) lines += line == done ? 1 : 0;
    EXPECT_EQ(lines, 2);
    int loads = 0;
    for (auto& l : Loads(run)) loads += (l.network == "max" && l.format == "Rewarded") ? 1 : 0;
    EXPECT_EQ(loads, 2);
}

TEST(LoadingSequence, AnEmptyOrderWritesOnlyTheStartLine) {
    ServicesRun run(Testing({"Services/AdsManager.AdsLoadingOrder=[]"}));
    ASSERT_TRUE(RunUntilLogged(run, START_LINE));
    // An absence is being tested, so the run goes on well past the start line to give a stray
    // entry time to log or load.
    run.Run(10);
    for (auto& line : run.Lines()) {
        // Searching backwards from position 0 can match only at the start of the line, which makes
        // this a starts-with test.
        if (line.rfind("Ads Status", 0) == 0) {
            EXPECT_EQ(line, START_LINE);
        }
    }
    // Loads from the other network are accepted here; the check concerns the mediation network
    // alone.
    for (auto& l : Loads(run)) EXPECT_NE(l.network, "max") << l.format << ": the mediation network loads only on request";
}

TEST(LoadingSequence, WithAdsRemovedOnlyRewardedVideosAreRequested) {
    ServicesRun run(Testing({}), [] { host::PlayerPrefs::SetInt("RemoveAds", 1); });
    // The checks below run no further frames, so the line waited for has to be the sequence's
    // last. Its two flags also show the reason for the skip: the entry is in use, but ads are
    // removed.
    ASSERT_TRUE(RunUntilLogged(run, "Ads Status : AdmobSqaureBanner : IsUsing : True : IsRemoveAds : True"));
    for (const char* skipped : {"MaxIntersitial", "AdmobIntersitial", "AdmobRewardedInterstitial", "MaxBanner",
                                "MaxSqaureBanner", "AdmobBanner CallBack"})
        EXPECT_TRUE(run.Logged(std::string("Ads Status : ") + skipped + " : IsUsing : True : IsRemoveAds : True")) << skipped;
    // The rewarded entries carry an answer line instead of a skip line, which shows that they were
    // requested although the same preference was set.
    EXPECT_TRUE(run.Logged("Ads Status : MaxRewardedVideo : True : TimedOut : False"));
    EXPECT_TRUE(run.Logged("Ads Status : AdmobRewardedVideo : True : TimedOut : False"));
}

TEST(LoadingSequence, OnTwoGigabytesTheMediationEntriesAreSkipped) {
    // Neither flag in the skip lines below explains the skip: the entries are in use and ads are
    // not removed. What holds them back is that the mediation network was not initialized.
    ServicesRun run(Testing({"device.systemMemoryMB=2048"}));
    ASSERT_TRUE(RunUntilLogged(run, "Ads Status : AdmobSqaureBanner : True : TimedOut : False"));
    EXPECT_FALSE(SDKManager::MaxMediationIsInitialized) << "the mediation network never starts";
    for (const char* skipped : {"MaxIntersitial", "MaxRewardedVideo", "MaxBanner", "MaxSqaureBanner"})
        EXPECT_TRUE(run.Logged(std::string("Ads Status : ") + skipped + " : IsUsing : True : IsRemoveAds : False")) << skipped;
    // The direct network's entries still load, so a skipped mediation entry does not stop the
    // sequence.
    EXPECT_TRUE(run.Logged("Ads Status : AdmobIntersitial : True : TimedOut : False"));
}

TEST(LoadingSequence, OnOneGigabyteNoNetworkStartsAndNothingIsRequested) {
    ServicesRun run(Testing({"device.systemMemoryMB=1024"}));
    ASSERT_TRUE(run.Ready()) << "the game still goes on";
    // Ten more seconds give a late start or request the chance to appear before its absence is
    // checked.
    run.Run(10);
    EXPECT_FALSE(SDKManager::AdmobIsInitialized);
    EXPECT_FALSE(SDKManager::MaxMediationIsInitialized);
    EXPECT_FALSE(run.Logged(START_LINE));
    // The records are not filtered by network, so one pass over these four operations covers both
    // networks.
    for (const char* op : {"initialize", "load", "createBanner", "show"})
        EXPECT_TRUE(run.AdsRecords({}, op).empty()) << op << ": no network is started or asked for an ad";
}

}  // namespace
