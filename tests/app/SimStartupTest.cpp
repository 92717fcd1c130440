// `lancer sim` from a fresh data directory: the whole start-up against the sandbox clients, read
// back from the trace file the run wrote.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "app/RunSettings.h"
#include "app/SimCommand.h"
#include "host/core/Log.h"
#include "tests/app/ShippedContentRun.h"
#include "tests/prefs/TempDir.h"

namespace {

class SimStartup : public ::testing::Test {
protected:
    void SetUp() override { host::Log::SetEchoEnabled(false); }

    // One launch on the fixture's data directory; returns the trace's records.
    std::vector<nlohmann::json> Launch(std::vector<std::string> sets, double seconds = 20) {
        app::RunSettings settings = ShippedContentSettings(dir.Path());
        settings.traceFile = (dir.Path() / ("trace" + std::to_string(++launches) + ".jsonl")).string();
        settings.sets = std::move(sets);
        app::SimOptions options;
        options.seconds = seconds;
        EXPECT_EQ(app::RunSim(settings, options), 0);
        return AllTraceRecords(settings.traceFile);
    }

    // "network format" of every load request (banners load as they are created).
    static std::set<std::string> Loaded(const std::vector<nlohmann::json>& records) {
        std::set<std::string> out;
        for (auto& r : records)
            if (r.value("k", "") == "ads" && (r.value("op", "") == "load" || r.value("op", "") == "createBanner"))
                out.insert(r.value("network", "") + " " + r.value("format", ""));
        return out;
    }
    static const nlohmann::json* First(const std::vector<nlohmann::json>& records, const std::string& kind,
                                       const std::string& client, const std::string& op) {
        for (auto& r : records)
            if (r.value("k", "") == kind && r.value("op", "") == op &&
                (client.empty() || r.value("client", r.value("network", "")) == client))
                return &r;
        return nullptr;
    }
    static double SceneOneAt(const std::vector<nlohmann::json>& records) {
        for (auto& r : records)
            if (r.value("k", "") == "scene" && r.value("op", "") == "load" && r.value("index", -1) == 1) return r["t"];
        return -1;
    }

    TempDir dir;
    int launches = 0;
};

TEST_F(SimStartup, RunsEveryStepLoadsEveryFormatAndReachesTheGameArea) {
    const auto first = Launch({"device.systemMemoryMB=4096"});
    // The six steps, one second of game time apart.
    struct Step {
        const char* kind;
        const char* client;
        const char* op;
        double at;
    };
    for (const Step& s : {Step{"remote", "remoteconfig", "checkDependencies", 0}, Step{"ads", "admob", "initialize", 2},
                          Step{"analytics", "gameanalytics", "initialize", 3}, Step{"ads", "max", "initialize", 4},
                          Step{"analytics", "adjust", "start", 5}}) {
        const nlohmann::json* r = First(first, s.kind, s.client, s.op);
        ASSERT_NE(r, nullptr) << s.client << " " << s.op;
        EXPECT_NEAR((*r)["t"].get<double>(), s.at, 0.1) << s.client << " " << s.op;
    }
    const std::set<std::string> expected = {"admob AppOpen", "admob Banner", "admob SqaureBanner", "admob Interstitial",
                                            "admob Rewarded", "admob RewardedIntersititial", "max Banner",
                                            "max SqaureBanner", "max Interstitial", "max Rewarded"};
    EXPECT_EQ(Loaded(first), expected);
    EXPECT_NEAR(SceneOneAt(first), 7.5, 0.1);
    EXPECT_EQ(First(first, "ads", "", "show"), nullptr) << "the first session shows no start-up ad";

    // The next launch shows the direct network's start-up interstitial, then goes on.
    const auto second = Launch({"device.systemMemoryMB=4096"});
    const nlohmann::json* splash = First(second, "ads", "admob", "show");
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->value("placement", ""), "AdmobSplashIntersitial");
    EXPECT_NEAR((*splash)["t"].get<double>(), 7.5, 0.1);
    EXPECT_NEAR(SceneOneAt(second), 8.5, 0.1) << "the start-up ad step ends a second after the show";
}

TEST_F(SimStartup, OnOneGigabyteNoNetworkStartsAndTheGameGoesOn) {
    const auto records = Launch({"device.systemMemoryMB=1024"});
    EXPECT_EQ(First(records, "ads", "", "initialize"), nullptr);
    // Settings may reach the clients (the verbose switch); no network is started or asked for an ad.
    for (auto& r : records) {
        if (r.value("k", "") != "ads") continue;
        for (const char* op : {"initialize", "load", "createBanner", "show"}) EXPECT_NE(r.value("op", ""), op) << r.dump();
    }
    EXPECT_GT(SceneOneAt(records), 0);
}

}  // namespace
