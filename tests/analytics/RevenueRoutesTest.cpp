// The ad revenue routes: which services get a paid impression, in which order, with which
// arguments, under which readiness flags.

#include <functional>
#include <thread>

#include "analytics/AnalyticsManager.h"
#include "analytics/AppmetricaAnalytics.h"
#include "tests/analytics/AnalyticsFixture.h"

using KestrelvaneMediation::AnalyticsManager;
using nlohmann::json;

namespace {

// Sends one fixed AdMob value and one fixed MAX impression through the paid-event routes and
// compares the recorded client calls, in order, with a table of expected ones. Small builders make
// the expected calls, and two parameterised tests run each row of the table, once with logging on
// and once with it off. The readiness flags are set before the route runs, since the expected list
// depends on them. Further tests check the AppMetrica conversion, type mapping and placement rule
// directly, and the last one runs routes from four threads while the flags are being written.
const host::clients::AdValue ADMOB_VALUE{1234, "EUR", host::clients::AdValue::PrecisionType::Precise};
// No expected call contains the last string, so a route that passed it on would fail the exact
// comparison.
const host::clients::MaxAdInfo MAX_INFO{"max-unit-7", "INTER", "AppLovin", 0.0125, "ignored"};
// 1234 micros become about 0.001234. The division happens in float and is widened afterwards,
// because the calls are compared exactly and a division in double would give a slightly different
// number. The EUR in ADMOB_VALUE does not reach the expected calls, which carry USD.
const double ADMOB_USD = static_cast<double>(1234.0f / 1000000.0f);

RecordedCall AdjustAdmob() {
    return {"adjust", "trackAdRevenue", {{"source", "admob_sdk"}, {"revenue", ADMOB_USD}, {"currency", "USD"}}};
}
// Without a placement the key is left out altogether. A missing key and an empty string are
// different JSON, so a route that sent an empty placement would not match.
RecordedCall AppMetricaAdmob(const char* adType, const char* placement = nullptr) {
    json args = {{"revenue", ADMOB_USD}, {"currency", "USD"},  {"adType", adType},
                 {"adNetwork", "Admob_Native"}, {"adUnitId", "admob-unit-1"}};
    if (placement) args["adPlacementName"] = placement;
    return {"appmetrica", "reportAdRevenue", args};
}
// The parameters are an array of one-key objects, not one object, so their order is part of the
// comparison: swapping value and currency in the route would fail the test.
RecordedCall FirebaseMax() {
    return {"firebase", "logEvent",
            {{"name", "ad_impression"},
             {"params", json::array({{{"ad_platform", "AppLovin"}}, {{"ad_source", "AppLovin"}},
                                     {{"ad_unit_name", "max-unit-7"}}, {{"ad_format", "INTER"}},
                                     {{"value", 0.0125}}, {{"currency", "USD"}}})}}};
}
// The unit joins the format name and the ad unit id, so "Banner" gives "Banner_max-unit-7". The
// format is spelled differently from the AppMetrica type: a square banner is "SqaureBanner" here
// and "mrec" there.
RecordedCall AdjustMax(const char* format) {
    return {"adjust", "trackAdRevenue",
            {{"source", "applovin_max_sdk"}, {"revenue", 0.0125}, {"currency", "USD"}, {"network", "AppLovin"},
             {"unit", std::string(format) + "_max-unit-7"}}};
}
RecordedCall AppMetricaMax(const char* adType, const char* placement = nullptr) {
    json args = {{"revenue", 0.0125}, {"currency", "USD"}, {"adType", adType}, {"adNetwork", "AppLovin"},
                 {"adUnitId", "max-unit-7"}};
    if (placement) args["adPlacementName"] = placement;
    return {"appmetrica", "reportAdRevenue", args};
}
// GameAnalytics gets the placement as the caller wrote it, "Level Win", while the AppMetrica call
// of the same impression has "level win".
RecordedCall GaAd(const char* action, const char* type, const char* network, const char* placement) {
    return {"gameanalytics", "ad", {{"action", action}, {"type", type}, {"network", network}, {"placement", placement}}};
}

struct RouteCase {
    const char* Name;
    // The route is stored as a function and not called while the table is built, so that the test
    // body can set the flags and the recorder first.
    std::function<void()> Route;
    // Readiness given to the fixture before the route runs; a client that is not ready must be
    // missing from Calls.
    bool Firebase, GameAnalytics;
    std::vector<RecordedCall> Calls;
    // The text after the "OnPaidCallbacks : " prefix, which the test adds itself.
    const char* Log;
};

using K = AnalyticsManager;

std::vector<RouteCase> Cases() {
    // Patterns to keep when adding rows: the AdMob rows expect no Firebase call even with Firebase
    // ready, and the app-open and banner rows expect no GameAnalytics call. A rewarded
    // interstitial reports type "other" to AppMetrica and no placement, yet its placement still
    // goes to GameAnalytics. With std::nullopt as the impression the revenue calls drop out, but
    // the GameAnalytics call and the log line stay.
    return {
        {"AppOpenAdmob", [] { K::AppOpenAdmobEvent(ADMOB_VALUE, "admob-unit-1"); }, true, true,
         {AdjustAdmob(), AppMetricaAdmob("other")}, "Admob AppOpen On Paid Event Sent"},
        {"BannerAdmob", [] { K::BannerAdmobEvent(ADMOB_VALUE, "admob-unit-1"); }, true, true,
         {AdjustAdmob(), AppMetricaAdmob("banner")}, "Admob Banner On Paid Event Sent"},
        {"SqaureBannerAdmob", [] { K::SqaureBannerAdmobEvent(ADMOB_VALUE, "admob-unit-1"); }, true, true,
         {AdjustAdmob(), AppMetricaAdmob("mrec")}, "Admob Sqaure banner On Paid Event Sent"},
        {"InterstitialAdmob", [] { K::InterstitialAdmobEvent(ADMOB_VALUE, "admob-unit-1", "Level Win"); }, true, true,
         {AdjustAdmob(), AppMetricaAdmob("interstitial", "level win"), GaAd("show", "interstitial", "admob", "Level Win")},
         "Admob Interstitial On Paid Event Sent"},
        {"InterstitialAdmobWithoutGameAnalytics",
         [] { K::InterstitialAdmobEvent(ADMOB_VALUE, "admob-unit-1", "Level Win"); }, true, false,
         {AdjustAdmob(), AppMetricaAdmob("interstitial", "level win")}, "Admob Interstitial On Paid Event Sent"},
        {"RewardedAdmob", [] { K::RewardedAdmobEvent(ADMOB_VALUE, "admob-unit-1", "ReviveReward"); }, false, true,
         {AdjustAdmob(), AppMetricaAdmob("rewarded", "revivereward"),
          GaAd("reward_received", "rewarded_video", "admob", "ReviveReward")},
         "Admob Rewarded Video On Paid Event Sent"},
        {"RewardedInterstitialAdmob",
         [] { K::RewardedInterstitialAdmobEvent(ADMOB_VALUE, "admob-unit-1", "OnAppPauseReward"); }, true, true,
         {AdjustAdmob(), AppMetricaAdmob("other"),
          GaAd("reward_received", "rewarded_video", "admob", "OnAppPauseReward")},
         "Admob Rewarded Interstitial On Paid Event Sent"},
        {"InterstitialAdmobWithoutValue", [] { K::InterstitialAdmobEvent(std::nullopt, "admob-unit-1", "Level Win"); },
         true, true, {GaAd("show", "interstitial", "admob", "Level Win")}, "Admob Interstitial On Paid Event Sent"},
        {"BannerMax", [] { K::BannerMaxEvent(MAX_INFO); }, true, true,
         {FirebaseMax(), AdjustMax("Banner"), AppMetricaMax("banner")}, "Max Banner On Paid Event Sent"},
        {"BannerMaxBeforeFirebase", [] { K::BannerMaxEvent(MAX_INFO); }, false, true,
         {AdjustMax("Banner"), AppMetricaMax("banner")}, "Max Banner On Paid Event Sent"},
        {"MrecMax", [] { K::MrecMaxEvent(MAX_INFO); }, true, false,
         {FirebaseMax(), AdjustMax("SqaureBanner"), AppMetricaMax("mrec")}, "Max Sqaure Banner On Paid Event Sent"},
        {"InterstitialMax", [] { K::InterstitialMaxEvent(MAX_INFO, "Level Win"); }, true, true,
         {FirebaseMax(), AdjustMax("Interstitial"), AppMetricaMax("interstitial", "level win"),
          GaAd("show", "interstitial", "max", "Level Win")},
         "Max Interstitial On Paid Event Sent"},
        {"InterstitialMaxNothingReady", [] { K::InterstitialMaxEvent(MAX_INFO, "Level Win"); }, false, false,
         {AdjustMax("Interstitial"), AppMetricaMax("interstitial", "level win")}, "Max Interstitial On Paid Event Sent"},
        {"RewardedMax", [] { K::RewardedMaxEvent(MAX_INFO, "Revive"); }, true, true,
         {FirebaseMax(), AdjustMax("Rewarded"), AppMetricaMax("rewarded", "revive"),
          GaAd("reward_received", "rewarded_video", "max", "Revive")},
         "Max Rewarded On Paid Event Sent"},
        {"RewardedMaxWithoutInfo", [] { K::RewardedMaxEvent(std::nullopt, "Revive"); }, true, true,
         {GaAd("reward_received", "rewarded_video", "max", "Revive")}, "Max Rewarded On Paid Event Sent"},
    };
}

}  // namespace

class RevenueRouteTest : public AnalyticsFixture, public ::testing::WithParamInterface<RouteCase> {};

// The recorded list must match in length and order as well as content, so an extra call fails just
// like a missing one. The same holds for the log, where exactly one line is expected.
TEST_P(RevenueRouteTest, CallsInOrder) {
    const RouteCase& c = GetParam();
    Ready(c.Firebase, c.GameAnalytics);
    Logging(true);
    c.Route();
    EXPECT_EQ(clients.Calls(), c.Calls);
    EXPECT_EQ(Lines(), std::vector<std::string>{std::string("OnPaidCallbacks : ") + c.Log});
}

// Turning logging off may change the log and nothing else: the expected calls are the same as in
// the test with logging on.
TEST_P(RevenueRouteTest, SilentWhileLoggingIsOff) {
    const RouteCase& c = GetParam();
    Ready(c.Firebase, c.GameAnalytics);
    Logging(false);
    c.Route();
    EXPECT_EQ(clients.Calls(), c.Calls);
    EXPECT_TRUE(Lines().empty());
}

// The case name becomes part of the test name, so it has to be unique in the table and made of
// letters and digits; GoogleTest rejects other names.
INSTANTIATE_TEST_SUITE_P(Routes, RevenueRouteTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.Name); });

// Pins the float arithmetic. Computing in double would give the closest double to 0.001234 and
// break the strict comparison below, even though the difference is far too small to matter as
// money.
TEST(AdmobRevenueConversion, SinglePrecisionQuotientWidened) {
    double usd = KestrelvaneMediation::AppmetricaAnalytics::AdmobRevenue({1234, "USD", {}});
    EXPECT_EQ(usd, static_cast<double>(1234.0f / 1000000.0f));
    EXPECT_LT(usd, 0.001234);  // just below the exact quotient
    EXPECT_GT(usd, 0.0012339);
}

TEST(AppMetricaAdType, Mapping) {
    using F = KestrelvaneMediation::AppmetricaAnalytics::AdFormat;
    using T = host::clients::AppMetricaAdType;
    // AppOpen and RewardedInterstitial both map to Other, so the type alone cannot tell these two
    // formats apart in a report.
    const std::pair<F, T> table[] = {{F::Banner, T::Banner},         {F::MREC, T::Mrec},
                                     {F::Interstitial, T::Interstitial}, {F::Rewarded, T::Rewarded},
                                     {F::AppOpen, T::Other},         {F::NativeAd, T::Native},
                                     {F::RewardedInterstitial, T::Other}};
    for (auto [format, type] : table)
        EXPECT_EQ(KestrelvaneMediation::AppmetricaAnalytics::GetAdType(format), type) << static_cast<int>(format);
}

TEST_F(AnalyticsFixture, PlacementOnlyForInterstitialAndRewarded) {
    using F = KestrelvaneMediation::AppmetricaAnalytics::AdFormat;
    for (F format : {F::Banner, F::MREC, F::AppOpen, F::NativeAd, F::RewardedInterstitial, F::Interstitial, F::Rewarded}) {
        // Drops the previous format's call, so that this format's call is the single entry at
        // index 0.
        clients.Clear();
        KestrelvaneMediation::AppmetricaAnalytics::ReportRevenue_Admob(ADMOB_VALUE, format, "u", "Main Menu");
        auto calls = clients.Calls();
        // Has to be an assertion that stops the test, since the lines below index calls[0].
        ASSERT_EQ(calls.size(), 1u);
        bool valid = format == F::Interstitial || format == F::Rewarded;
        EXPECT_EQ(calls[0].Args.contains("adPlacementName"), valid) << static_cast<int>(format);
        if (valid) {
            // "Main Menu" arrives in lower case.
            EXPECT_EQ(calls[0].Args["adPlacementName"], "main menu");
        }
        // Left unset: the unit name, placement id and precision.
        EXPECT_FALSE(calls[0].Args.contains("adUnitName"));
        EXPECT_FALSE(calls[0].Args.contains("adPlacementId"));
        EXPECT_FALSE(calls[0].Args.contains("precision"));
    }
    clients.Clear();
    KestrelvaneMediation::AppmetricaAnalytics::ReportRevenue_Applovin(MAX_INFO, F::Interstitial, "");
    ASSERT_EQ(clients.Calls().size(), 1u);
    EXPECT_FALSE(clients.Calls()[0].Args.contains("adPlacementName"));  // empty placement: none
}

// The routes run on the ad networks' threads, several at once; every call arrives, and each
// thread's calls keep their order.
TEST_F(AnalyticsFixture, RoutesFromSeveralThreadsAtOnce) {
    Ready(true, true);
    Logging(true);
    constexpr int THREADS = 4, IMPRESSIONS = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < IMPRESSIONS; ++i) {
                // The unit id names the thread and the revenue grows with i, so the order of a
                // thread's calls can be checked afterwards from the recorded arguments alone.
                host::clients::MaxAdInfo info{"unit-" + std::to_string(t), "INTER", "net", static_cast<double>(i), ""};
                // Odd threads take the MAX route and even ones the AdMob route, so both kinds run
                // side by side. AdMob revenue is i divided by a million, which still rises
                // strictly with i.
                if (t % 2) AnalyticsManager::InterstitialMaxEvent(info, "p");
                else AnalyticsManager::RewardedAdmobEvent(host::clients::AdValue{i, "USD", {}}, "unit-" + std::to_string(t), "p");
            }
        });
    // Meanwhile the main thread changes the flags the routes read.
    for (int i = 0; i < 100; ++i) {
        // SHOW_VERBOSE flips between 0 and 1 while the routes run, yet the final count expects a
        // log line for each impression. FirebaseInitialized is rewritten with the value it already
        // has.
        KestrelvaneMediation::SDKManager::SHOW_VERBOSE = i % 2;
        KestrelvaneMediation::SDKManager::FirebaseInitialized = true;
    }
    for (auto& th : threads) th.join();
    std::map<std::string, double> lastRevenue;
    std::size_t appmetrica = 0;
    for (const auto& call : clients.Calls()) {
        // Both kinds of route make one AppMetrica call per impression, which makes this client a
        // fair count for the two together.
        if (call.Client != "appmetrica") continue;
        ++appmetrica;
        std::string unit = call.Args["adUnitId"];
        double revenue = call.Args["revenue"];
        // The first revenue of a unit is 0 and has nothing before it. Comparing it with the map's
        // default of 0 would fail the strict check.
        if (lastRevenue.count(unit)) {
            EXPECT_GT(revenue, lastRevenue[unit]) << unit;
        }
        lastRevenue[unit] = revenue;
    }
    // 4 threads with 200 impressions each give 800 calls.
    EXPECT_EQ(appmetrica, static_cast<std::size_t>(THREADS * IMPRESSIONS));
    EXPECT_EQ(Lines().size(), static_cast<std::size_t>(THREADS * IMPRESSIONS));
}
