// The routes through the sandbox clients into an event store on disk, read back by
// `lancer events`.

#include <fstream>
#include <sstream>
#include <thread>

#include "analytics/AnalyticsManager.h"
#include "app/EventsCommand.h"
#include "host/clients/SandboxAnalyticsClients.h"
#include "host/clients/ThreadName.h"
#include "host/core/Log.h"
#include "host/core/Trace.h"
#include "host/prefs/PlayerPrefs.h"
#include "host/prefs/PrefsStore.h"
#include "services/SDKManager.h"
#include "tests/prefs/TempDir.h"

#include <gtest/gtest.h>

using KestrelvaneMediation::AnalyticsManager;
using KestrelvaneMediation::MissionOverValue;
using KestrelvaneMediation::SDKManager;

// Plays a short session through the analytics routes into sandbox clients that write to a store in
// a temporary directory, then checks the result in the trace, in the store and in the output of
// the events command. SetUp makes the trace and preferences current before the host gets its
// clients, and TearDown takes them down in reverse. A test has to flush the clients or pause the
// host before it reads the rows back. The last test sends revenue from four named threads and
// checks counts and per-thread order.
class SandboxRoutesTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::Log::SetEchoEnabled(false);
        trace.SetKeepInMemory(true);
        host::Trace::SetCurrent(&trace);
        prefs = host::PrefsStore::Open(dir.Path(), nullptr);
        host::PlayerPrefs::Bind(&prefs->App());
        // The host owns the system; this pointer is only borrowed and is dangling once the host is
        // reset.
        clients = &host->AddSystem<host::clients::SandboxAnalyticsClients>(dir.Path(), host::clients::SandboxProfile{});
    }
    void TearDown() override {
        // The host goes first, so that its systems shut down while the preferences are still bound
        // and the trace is still current.
        host.reset();
        host::PlayerPrefs::Unbind(&prefs->App());
        host::Trace::SetCurrent(nullptr);
    }

    // Adds the command name in front and returns the exit code. Both streams end up in out, so a
    // failed expectation that prints out also shows the command's error text.
    int Events(std::vector<std::string> args, std::string& out) {
        args.insert(args.begin(), "events");
        std::ostringstream o, e;
        int code = RunEventsCommand(args, dir.Path(), o, e);
        out = o.str() + e.str();
        return code;
    }

    // A session with known totals: Level_0 is started twice, lost once and won once; Level_1 is
    // started once and won. Three paid impressions come to 0.02 + 0.0005 + 0.03 = 0.0505 USD.
    // Tests below depend on these numbers, so a change here has to be carried over to them.
    void PlaySession() {
        SDKManager::FirebaseInitialized = true;
        SDKManager::GameAnalyticsInitialization = true;
        AnalyticsManager::SendLevelStart(0, "normal");
        AnalyticsManager::SendLevelEnd(MissionOverValue::lose, "normal");
        AnalyticsManager::SendLevelStart(0, "normal");
        AnalyticsManager::SendLevelEnd(MissionOverValue::Win, "normal");
        AnalyticsManager::SendLevelStart(1, "normal");
        AnalyticsManager::SendLevelEnd(MissionOverValue::Win, "normal");
        // The angle brackets are deliberate input for the report test, which looks for them
        // escaped in the HTML.
        AnalyticsManager::SendErrorsEvent("ConfigFireBase : <timeout>");
        // Revenue from the networks' threads.
        std::thread admob([] {
            // AdMob values are in micros, so 20000 is 0.02 USD and 500 is 0.0005 USD; the MAX
            // value below is already in dollars.
            AnalyticsManager::InterstitialAdmobEvent(host::clients::AdValue{20000, "USD", {}}, "admob-inter", "Level Win");
            AnalyticsManager::BannerAdmobEvent(host::clients::AdValue{500, "USD", {}}, "admob-banner");
        });
        std::thread max([] {
            AnalyticsManager::RewardedMaxEvent(host::clients::MaxAdInfo{"max-rv", "REWARDED", "AppLovin", 0.03, ""},
                                               "Revive");
        });
        // Both threads are finished before the method returns, so a flush by the caller covers
        // their calls too.
        admob.join();
        max.join();
    }

    // Declared first and therefore destroyed last, after the preferences store opened on its path.
    TempDir dir;
    host::Trace trace;
    std::unique_ptr<host::Host> host = std::make_unique<host::Host>();
    std::unique_ptr<host::PrefsStore> prefs;
    host::clients::SandboxAnalyticsClients* clients = nullptr;
};

TEST_F(SandboxRoutesTest, EveryCallIsTracedAndStored) {
    PlaySession();
    host->NotifyPause(true);  // the store is durable at pause
    auto traced = trace.Records("analytics");
    auto stored = clients->Store().Query({});
    ASSERT_EQ(traced.size(), stored.size());
    ASSERT_FALSE(stored.empty());
    // Same calls; the rows of one thread keep the trace's order.
    std::multiset<std::string> a, b;
    // Client, operation and arguments are joined into one string per call. A multiset ignores
    // order, which can differ between trace and store for calls from different threads, but still
    // counts duplicates.
    for (const auto& r : traced) a.insert(r["client"].get<std::string>() + "." + r["op"].get<std::string>() + " " + r["args"].dump());
    // The stored arguments are text; parsing and dumping them again gives the same formatting as
    // the traced side.
    for (const auto& r : stored) b.insert(r.Client + "." + r.Op + " " + nlohmann::json::parse(r.Args).dump());
    EXPECT_EQ(a, b);
    // The session begins with a level start on the main thread, before the ad threads exist, so
    // the first record does not depend on scheduling.
    EXPECT_EQ(traced.front()["client"], "appmetrica");
    EXPECT_EQ(traced.front()["op"], "reportEvent");
}

TEST_F(SandboxRoutesTest, SummaryReadsTheStoreWhileTheGameHasItOpen) {
    PlaySession();
    // The command reads the directory by itself, so pending rows must be in the store before it
    // runs.
    clients->Flush();
    std::string out;
    ASSERT_EQ(Events({"--summary"}, out), 0) << out;
    EXPECT_NE(out.find("Calls per client and operation"), std::string::npos) << out;
    // The columns are starts, wins and losses: 2, 1, 1 for Level_0 and 1, 1, 0 for Level_1. The
    // spacing is part of the match, so a change of column width fails here.
    EXPECT_NE(out.find("normal Level_0         2       1       1"), std::string::npos) << out;
    EXPECT_NE(out.find("normal Level_1         1       1       0"), std::string::npos) << out;
    EXPECT_NE(out.find("Admob_Native / interstitial"), std::string::npos) << out;
    EXPECT_NE(out.find("AppLovin / rewarded"), std::string::npos) << out;
    EXPECT_NE(out.find("Error events: 1"), std::string::npos) << out;
    EXPECT_NE(out.find("ConfigFireBase : <timeout>"), std::string::npos) << out;

    ASSERT_EQ(Events({"--summary", "--json"}, out), 0) << out;
    auto summary = nlohmann::json::parse(out);
    double usd = 0;
    for (const auto& r : summary["adRevenue"]) usd += r["revenueUsd"].get<double>();
    // The tolerance leaves room for AdMob's single-precision conversion. The total on the next
    // line is a sum of the same figures and is held to a much tighter bound.
    EXPECT_NEAR(usd, 0.02 + 0.0005 + 0.03, 1e-6);
    EXPECT_NEAR(summary["adRevenueUsd"].get<double>(), usd, 1e-12);
    EXPECT_EQ(summary["levels"].size(), 2u);

    ASSERT_EQ(Events({"--client", "appmetrica", "--op", "reportAdRevenue", "--json"}, out), 0);
    std::istringstream lines(out);
    std::string line;
    int rows = 0;
    // A filtered list prints one JSON object per line, unlike the summary, which parses as a
    // single document.
    while (std::getline(lines, line)) {
        auto row = nlohmann::json::parse(line);
        EXPECT_EQ(row["client"], "appmetrica");
        EXPECT_EQ(row["op"], "reportAdRevenue");
        ++rows;
    }
    // The AdMob interstitial, the AdMob banner and the MAX rewarded ad.
    EXPECT_EQ(rows, 3);
}

TEST_F(SandboxRoutesTest, ReportIsOneSelfContainedPage) {
    PlaySession();
    clients->Flush();
    auto page = dir.Path() / "report.html";
    std::string out;
    ASSERT_EQ(Events({"--report", page.string()}, out), 0) << out;
    std::ifstream in(page);
    std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(html.find("Level funnel"), std::string::npos);
    EXPECT_NE(html.find("<svg"), std::string::npos);
    EXPECT_NE(html.find("Ad impressions and revenue over time"), std::string::npos);
    EXPECT_NE(html.find("AppLovin · rewarded"), std::string::npos);
    EXPECT_NE(html.find("Error events"), std::string::npos);
    // The error text is shown, escaped; nothing is fetched from elsewhere.
    EXPECT_NE(html.find("ConfigFireBase : &lt;timeout&gt;"), std::string::npos);
    EXPECT_EQ(html.find("<timeout>"), std::string::npos);
    // These are plain substring searches, so even harmless text containing "src=" or "href=" would
    // fail the test.
    EXPECT_EQ(html.find("src="), std::string::npos);
    EXPECT_EQ(html.find("href="), std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos);
}

// A directory without events is not an error: each form of the command exits with 0. The summary
// and the page say that nothing was recorded, while the plain list prints nothing, so a reader of
// its lines finds no row.
TEST(EventsCommandEmptyStore, SummaryAndReportOfNothing) {
    TempDir dir;
    std::ostringstream out, err;
    ASSERT_EQ(RunEventsCommand({"events", "--summary"}, dir.Path(), out, err), 0) << err.str();
    EXPECT_NE(out.str().find("No events recorded yet."), std::string::npos);

    std::ostringstream list;
    ASSERT_EQ(RunEventsCommand({"events"}, dir.Path(), list, err), 0) << err.str();
    EXPECT_EQ(list.str(), "");

    auto page = dir.Path() / "empty.html";
    std::ostringstream done;
    ASSERT_EQ(RunEventsCommand({"events", "--report", page.string()}, dir.Path(), done, err), 0) << err.str();
    std::ifstream in(page);
    std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(html.find("No events recorded yet."), std::string::npos);
    EXPECT_NE(html.find("No level was started."), std::string::npos);
    EXPECT_NE(html.find("</html>"), std::string::npos);
}

// The revenue routes from several ad threads at once, through the sandbox clients: nothing lost.
TEST_F(SandboxRoutesTest, ConcurrentRevenueIntoTheStore) {
    SDKManager::FirebaseInitialized = true;
    SDKManager::GameAnalyticsInitialization = true;
    SDKManager::SetInTestingMode(true);  // the routes log as well
    constexpr int THREADS = 4, IMPRESSIONS = 250;
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([t] {
            // The name is stored with the rows and is the key for the order check at the end.
            host::clients::SetThreadName("ads-" + std::to_string(t));
            // Revenue runs from 0.001 to 0.25 and rises with each impression. It starts above 0
            // because the check below compares the first row with a map default of 0.
            for (int i = 0; i < IMPRESSIONS; ++i)
                AnalyticsManager::InterstitialMaxEvent(
                    host::clients::MaxAdInfo{"u" + std::to_string(t), "INTER", "AppLovin", 0.001 * (i + 1), ""}, "p");
        });
    for (auto& th : threads) th.join();
    clients->Flush();
    for (const char* client : {"firebase", "adjust", "appmetrica", "gameanalytics"}) {
        host::clients::EventFilter filter;
        filter.Client = client;
        // Each of the four clients must hold 4 × 250 = 1000 rows; the client name in the message
        // tells which one lost calls.
        EXPECT_EQ(clients->Store().Query(filter).size(), static_cast<std::size_t>(THREADS * IMPRESSIONS)) << client;
    }
    host::clients::EventFilter revenue;
    revenue.Op = "reportAdRevenue";
    std::map<std::string, double> last;
    for (const auto& row : clients->Store().Query(revenue)) {
        double value = nlohmann::json::parse(row.Args)["revenue"];
        EXPECT_GT(value, last[row.Thread]) << row.Thread;
        last[row.Thread] = value;
    }
    // Four distinct thread names must appear; rows stored under a shared name would leave fewer
    // entries.
    EXPECT_EQ(last.size(), static_cast<std::size_t>(THREADS));
}
