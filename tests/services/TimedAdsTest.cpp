// Timed interstitials, low memory and the review prompt in whole runs on the virtual clock.

#include <gtest/gtest.h>

#include "host/android/OsBridge.h"
#include "host/prefs/PlayerPrefs.h"
#include "services/RandomAdsScript.h"
#include "services/RateUsAPIScript.h"
#include "tests/ads/ServicesRun.h"

namespace KestrelvaneMediation {
namespace {

// Game times at which the timed ad's "loading" image appeared.
std::vector<double> LoadingImageShown(ServicesRun& run, double seconds) {
    std::vector<double> at;
    host::Object* image = run.Host().Find("Services/AdsLoading");
    // Thrown and not asserted, because gtest's fatal assertions can't be used in a function that
    // returns a value.
    if (!image) throw std::runtime_error("no loading image");
    // Starting from the present state means that an image already showing is not counted. Only a
    // change from hidden to shown is, so one long display gives one entry.
    bool was = image->activeSelf();
    const double until = run.Now() + seconds;
    while (run.Now() < until) {
        run.Run(ServicesRun::FRAME);
        const bool is = image->activeSelf();
        if (is && !was) at.push_back(run.Now());
        was = is;
    }
    return at;
}

TEST(TimedAds, ThePeriodDecidesWhenTheTimedInterstitialComes) {
    // The proceed check arms the timer at 7.5 s: 6 s of start-up, the progress bar's 1 s, then
    // 0.5 s before the start-up ad. Each sequence takes 4 s and its next frame fires.
    struct Case {
        const char* timer;
        std::vector<double> expected;  // approximate game times of the loading image
    };
    // For 60, the first ad comes at 7.5 + 60 = 67.5 s, its sequence ends at 71.5 s and the next
    // comes at 131.5 s. For 0 there is no wait, so the ads follow each other every 4 s.
    const Case cases[] = {
        {"-1", {}},
        {"0", {7.5, 11.5, 15.5, 19.5}},
        {"60", {67.5, 131.5}},  // 60 s after arming, then 60 s after the 4-s sequence ended
    };
    for (const Case& c : cases) {
        ServicesRun run({std::string("Services/SDKManager.RANDOM_ADS_TIMER=") + c.timer});
        // Runs one second past the last expected ad. With none expected it runs 100 s, long past
        // the arming at 7.5 s.
        const double horizon = c.expected.empty() ? 100 : c.expected.back() + 1;
        const auto shown = LoadingImageShown(run, horizon);
        // Fatal on purpose: the loop below indexes shown by the expected count and would read past
        // the end if ads were missing.
        ASSERT_EQ(shown.size() >= c.expected.size(), true) << c.timer;
        if (c.expected.empty()) {
            EXPECT_TRUE(shown.empty()) << "RANDOM_ADS_TIMER -1 switches them off";
        }
        for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(shown[i], c.expected[i], 0.12) << c.timer << " ad " << i;
    }
}

TEST(TimedAds, RemovedAdsStopTheTimerForGood) {
    ServicesRun run({"Services/SDKManager.RANDOM_ADS_TIMER=5"});
    run.Facade().RemoveAds();
    // With a 5 s period the first ad would be due at about 7.5 + 5 = 12.5 s, so 30 quiet seconds
    // cover several periods. The flag below shows that the timer itself is off, not just its image
    // hidden.
    EXPECT_TRUE(LoadingImageShown(run, 30).empty());
    EXPECT_FALSE(run.Get<RandomAdsScript>("Services").StartTimer);
}

TEST(LowMemory, EachNotificationReclaimsMemory) {
    ServicesRun run;
    run.Run(1);
    auto reclaims = [&] {
        std::size_t n = 0;
        for (auto& r : run.Session().Trace().Records("os")) n += r.value("op", "") == "reclaimMemory";
        return n;
    };
    // Counted as a difference, so whatever was reclaimed during start-up doesn't matter. Two
    // notifications in the same frame must still give two reclaims, not one merged.
    const std::size_t before = reclaims();
    run.Host().NotifyLowMemory();
    run.Host().NotifyLowMemory();
    EXPECT_EQ(reclaims(), before + 2);
}

std::vector<nlohmann::json> ReviewOps(ServicesRun& run) {
    std::vector<nlohmann::json> out;
    for (auto& r : run.Session().Trace().Records("review")) out.push_back(r);
    return out;
}

TEST(ReviewPrompt, LaunchedOncePerInstallationAndRaisesTheEvent) {
    ServicesRun run;
    run.Run(1);
    RateUsAPIScript& rate = run.Get<RateUsAPIScript>("Services");
    ASSERT_EQ(RateUsAPIScript::Instance.Get(), &rate);
    EXPECT_TRUE(rate.HasReviewInfo()) << "the flow was requested at start";
    int rated = 0;
    rate.OnUserRated.AddListener([&] { ++rated; });
    rate.RequestReview();
    // No frame has run since the request, so the answer is stored inside RequestReview. That is
    // what makes the second request below do nothing, leaving one event and one launch.
    EXPECT_TRUE(RateUsAPIScript::UserRated()) << "stored before the flow runs";
    run.Run(3);
    rate.RequestReview();
    run.Run(3);
    EXPECT_EQ(rated, 1);
    std::size_t launches = 0;
    for (auto& r : ReviewOps(run)) launches += r.value("op", "") == "launchReviewFlow";
    EXPECT_EQ(launches, 1u);
    // The store page is the fallback for a failed flow, so a flow that worked must not open it.
    EXPECT_TRUE(host::android::OsBridge::Current()->OpenedURLs().empty());
}

TEST(ReviewPrompt, AnEarlierLaunchsAnswerIsKeptAcrossLaunches) {
    // The preference is put in place through the run's set-up callback, so that the run begins
    // like a later launch of an installation that has already been asked.
    ServicesRun run({}, [] { host::PlayerPrefs::SetInt("KestrelvaneMediation.RateUSAPI", 1); });
    run.Run(1);
    run.Get<RateUsAPIScript>("Services").RequestReview();
    run.Run(3);
    for (auto& r : ReviewOps(run)) EXPECT_NE(r.value("op", ""), "launchReviewFlow");
}

TEST(ReviewPrompt, FailuresOpenTheStorePage) {
    struct Case {
        const char* name;
        std::vector<std::string> sets;
    };
    // The flow can fail at two points: when it is launched, or earlier when its information is
    // requested. Both must end alike, with the page opened once, the event raised and the answer
    // stored.
    const Case cases[] = {
        {"launch error", {"sandbox.review.launchError=3"}},
        {"request error, so nothing to launch", {"sandbox.review.requestError=2"}},
    };
    for (const Case& c : cases) {
        ServicesRun run(c.sets);
        // The wait must come before logging is switched on again, or the arriving remote values
        // would silence it and the log check below would find nothing.
        ASSERT_TRUE(run.RunUntil([] { return SDKManager::FirebaseInitialized.load(); }));
        host::Log::SetEnabled(true);  // the remote values switched verbose logging off
        RateUsAPIScript& rate = run.Get<RateUsAPIScript>("Services");
        int rated = 0;
        rate.OnUserRated.AddListener([&] { ++rated; });
        rate.RequestReview();
        run.Run(4);
        EXPECT_TRUE(run.Logged("Opening Directly")) << c.name;
        EXPECT_EQ(host::android::OsBridge::Current()->OpenedURLs(),
                  (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.kestrelvane.lancer"}))
            << c.name;
        EXPECT_EQ(rated, 1) << c.name;
        EXPECT_TRUE(RateUsAPIScript::UserRated()) << c.name;
    }
}

}  // namespace
}  // namespace KestrelvaneMediation
