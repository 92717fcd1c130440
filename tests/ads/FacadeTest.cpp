// The game-facing facade: what it forwards, RemoveAds, the readiness predicate, the remote
// values it carries and the links, in the program's own start-up against the sandboxes.

#include <gtest/gtest.h>

#include <fstream>

#include "host/android/OsBridge.h"
#include "host/prefs/PlayerPrefs.h"
#include "tests/ads/ServicesRun.h"

using namespace KestrelvaneMediation;

namespace {

// The empty network filter counts the operation over both networks.
std::size_t Count(ServicesRun& run, const std::string& op) { return run.AdsRecords({}, op).size(); }

bool AnyBannerVisible(ServicesRun& run) {
    // Looks at the overlay and not at the managers, so it reports what is on screen whichever
    // network or format put it there.
    for (auto& b : run.Overlay().Banners())
        if (b.Visible) return true;
    return false;
}

TEST(Facade, ForwardsAdRequestsToTheAdsManager) {
    ServicesRun run;
    ASSERT_TRUE(run.Ready());
    CustomAdsScript* facade = CustomAdsScript::Instance.Get();
    // The static instance has to be the very component on the services object, as game code
    // reaches the facade through it.
    ASSERT_EQ(facade, &run.Facade());
    ASSERT_TRUE(run.RunUntil([&] { return run.Ads().IsInterstitialLoaded() && run.Ads().IsVideoLoaded(); }));
    EXPECT_TRUE(facade->IsInterstitialLoaded());
    EXPECT_TRUE(facade->IsRewardedVideoLoaded());

    // Moves past the cool-down primed at start-up; the frame that follows refreshes CanShowAdNow,
    // without which the request below would be refused.
    run.Ads().AdTimeExtra = -1;
    run.Run(ServicesRun::FRAME);
    facade->ShowIntersitial("Level Win", InterstitialType::Admob, true, true);
    auto shows = run.AdsRecords("admob", "show");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0].value("placement", ""), "Level Win");
    // A timer equal to AD_TIME shows that the restart flag was passed on, and no frame has run yet
    // to reduce it.
    EXPECT_DOUBLE_EQ(run.Ads().AdTimeExtra, run.Sdk().AD_TIME) << "the timer flags reach the policy";

    // A rewarded video is refused while an ad is showing, so the first ad has to be closed and
    // released before the next request.
    ASSERT_TRUE(run.RunUntil([] { return !AdsManager::IsAdShowing; }, 30));
    int rewards = 0;
    facade->ShowRewardedVideo("Revive", [&rewards] { ++rewards; });
    // One interstitial and one video: the count spans the whole run.
    EXPECT_EQ(Count(run, "show"), 2u);
    ASSERT_TRUE(run.RunUntil([&] { return rewards == 1; }, 30));

    ASSERT_TRUE(run.RunUntil([&] { return run.Max().IsBannerLoaded(); }));
    facade->ShowBanner(BannerType::SimpleBanner, BannerPosition::BottomCenter, BannerPosition::Center);
    run.Run(0.1);
    EXPECT_TRUE(AnyBannerVisible(run));
}

TEST(Facade, RemoveAdsTakesTheBannersDownOnce) {
    ServicesRun run;
    ASSERT_TRUE(run.Ready());
    // Both formats have to be loaded, or the Both request would put up fewer banners than the hide
    // count below expects.
    ASSERT_TRUE(run.RunUntil([&] { return run.Max().IsBannerLoaded() && run.Max().IsSqaureBannerLoaded(); }));
    CustomAdsScript& facade = run.Facade();
    facade.ShowBanner(BannerType::Both, BannerPosition::BottomCenter, BannerPosition::Center);
    run.Run(0.1);
    ASSERT_TRUE(AnyBannerVisible(run));
    EXPECT_FALSE(facade.IsAdsRemoved());

    // The networks record a hide as it is asked for.
    const std::size_t hidesBefore = Count(run, "hide");
    facade.RemoveAds();
    // Checked before a frame runs, so the hides must be asked for inside RemoveAds. It is a lower
    // bound because more than one network may be told to hide.
    EXPECT_GE(Count(run, "hide") - hidesBefore, 2u) << "both banners taken down";
    run.Run(0.1);
    // The choice is kept in the preferences under this key; the default of 0 means ads were not
    // removed.
    EXPECT_EQ(host::PlayerPrefs::GetInt("RemoveAds", 0), 1);
    EXPECT_TRUE(facade.IsAdsRemoved());
    EXPECT_FALSE(AnyBannerVisible(run));

    const std::size_t hidesAfterFirst = Count(run, "hide");
    facade.RemoveAds();
    // An exact count here, unlike the first call: with the preference already set, not one further
    // hide may be recorded.
    EXPECT_EQ(Count(run, "hide"), hidesAfterFirst) << "the second call does not touch the banners";
    facade.ShowBanner(BannerType::Both, BannerPosition::BottomCenter, BannerPosition::Center);
    run.Run(0.1);
    EXPECT_FALSE(AnyBannerVisible(run)) << "removed ads stay removed";
}

TEST(Facade, TheReadinessPredicateIsOneAndWaitsForEveryStep) {
    ServicesRun run;
    const auto& first = CustomAdsScript::IsPluginInitialized();
    // Comparing addresses, not results: every call must hand out the same predicate object, so a
    // caller may keep the reference.
    EXPECT_EQ(&first, &CustomAdsScript::IsPluginInitialized());
    AdsManager::IsSplashAdShown = true;
    // A first launch takes about 7.5 seconds, so at 3 the later steps are still to come.
    run.Run(3);
    EXPECT_FALSE(first()) << "the start-up ad marked shown is not enough";
    ASSERT_TRUE(run.RunUntil([] { return SDKManager::AllSDKInitialized.load(); }));
    EXPECT_TRUE(first());
}

TEST(Facade, ASecondStartHasItsDefaultsRefusedAndRunsOn) {
    ServicesRun run;
    // One second in, the second start lands in the middle of the loading steps.
    run.Run(1);
    EXPECT_NO_THROW(run.Facade().StartMediationPlugin());
    EXPECT_TRUE(run.Ready()) << "the launch goes on";
}

TEST(Facade, FirstSessionIsReadyAtOnceAfterTheSteps) {
    ServicesRun run;
    ASSERT_TRUE(run.Ready());
    // The sum is 6 x 1 + 1 + 0.5 = 7.5 seconds, so a change to any of these waits has to be
    // matched here.
    EXPECT_NEAR(run.Now(), 7.5, 0.1) << "six steps a second apart, the bar's second, half a second";
    run.Run(0.1);
    EXPECT_EQ(run.Host().ActiveScene(), 1) << "the splash starter loaded the game area";
    EXPECT_NE(run.Host().Find("Services"), nullptr) << "the services object survived the load";
}

// Writes a small remote-config template to a temporary file and starts the program with it, so a
// test can choose the text each setting receives.
class FetchedValues : public ::testing::Test {
protected:
    std::string Template(const std::string& parameters) {
        const std::string path = (dir.Path() / "remote-config.json").string();
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before its path is handed to a run.
        std::ofstream(path) << "{\"parameters\": {" << parameters << "}}";
        return path;
    }
    static std::string Param(const char* key, const char* value) {
        // Every value is written as a JSON string, numbers and booleans too: Param("RateUsLevel",
        // "0") gives "RateUsLevel": {"defaultValue": {"value": "0"}}. Nothing is escaped, so a
        // caller whose value holds quotes must escape them itself.
        return std::string("\"") + key + "\": {\"defaultValue\": {\"value\": \"" + value + "\"}}";
    }
    TempDir dir;
};

TEST_F(FetchedValues, ReplaceTheFacadesFourSettings) {
    const std::string path = Template(Param("RateUsLevel", "0") + ", " + Param("ShowLevelCompleteScreen", "false") + ", " +
                                      Param("DirectInGame", "true") + ", " + Param("LevelOrderFile", ""));
    ServicesRun run({"sandbox.firebase.template=" + path});
    CustomAdsScript& facade = run.Facade();
    // No file object exists before the fetch, which lets the later check tell an empty text from a
    // missing one.
    EXPECT_EQ(facade.LEVEL_ORDERS_FILE, nullptr);
    ASSERT_TRUE(run.RunUntil([] { return SDKManager::FirebaseInitialized.load(); }, 10));
    // 0 and false differ from the local 5 and true that the next test relies on, so they can only
    // have come from the template.
    EXPECT_EQ(facade.RateUsLevel, 0);
    EXPECT_FALSE(facade.ShowLevelCompleteScreen);
    EXPECT_TRUE(facade.DIRECT_IN_GAME);
    ASSERT_NE(facade.LEVEL_ORDERS_FILE, nullptr) << "an empty text is a text object, not none";
    EXPECT_EQ(facade.LEVEL_ORDERS_FILE->text, "");
}

TEST_F(FetchedValues, AnUnreadableValueKeepsItsLocalOneAndTheRestApply) {
    // "abc" is no number and "maybe" no boolean, so those two settings keep their local values,
    // while "yes" has to come out as true. Each value stands alone: a bad one does not stop those
    // after it.
    const std::string path = Template(Param("RateUsLevel", "abc") + ", " + Param("ShowLevelCompleteScreen", "maybe") + ", " +
                                      Param("DirectInGame", "yes") + ", " + Param("LevelOrderFile", "{\\\"LevelOrder\\\": [2, 0, 1]}"));
    ServicesRun run({"sandbox.firebase.template=" + path});
    CustomAdsScript& facade = run.Facade();
    ASSERT_TRUE(run.RunUntil([] { return SDKManager::FirebaseInitialized.load(); }, 10));
    EXPECT_EQ(facade.RateUsLevel, 5);
    EXPECT_TRUE(facade.ShowLevelCompleteScreen);
    EXPECT_TRUE(facade.DIRECT_IN_GAME);
    ASSERT_NE(facade.LEVEL_ORDERS_FILE, nullptr);
    // The backslashes served only the template's JSON; the setting receives plain quotes.
    EXPECT_EQ(facade.LEVEL_ORDERS_FILE->text, "{\"LevelOrder\": [2, 0, 1]}");
}

TEST(Facade, LinksOpenTheManagersAddressesAndRefuseAnEmptyOne) {
    // Settings of this form name the object, the component and the field to fill at start-up.
    ServicesRun run({"Services/SDKManager.privacypolicy=https://example.com/privacy",
                     "Services/SDKManager.moregames=https://example.com/games"});
    auto* bridge = host::android::OsBridge::Current();
    ASSERT_NE(bridge, nullptr);
    CustomAdsScript& facade = run.Facade();
    facade.OpenLink_PrivacyPolicy();
    facade.OpenLink_MoreGames();
    facade.OpenLink_RateUs();
    // Comparing the whole list also proves that the refused third link left no entry.
    EXPECT_EQ(bridge->OpenedURLs(), (std::vector<std::string>{"https://example.com/privacy", "https://example.com/games"}));
    EXPECT_TRUE(run.Logged("openURL refused \"\": only http and https addresses are opened"))
        << "the rate-us address is empty by default";
}

}  // namespace
