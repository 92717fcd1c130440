// `lancer events` on a store written beside it: listing, filters, --since, errors.

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/EventsCommand.h"
#include "host/clients/EventStore.h"
#include "tests/prefs/TempDir.h"

using host::clients::EventRecord;
using host::clients::EventStore;

class EventsCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = EventStore::Open(dir.Path());  // stays open: the game is running
        std::vector<EventRecord> rows = {
            {1735689600.0, 1, "appmetrica", "reportEvent", "GameData", R"({"name":"GameData","json":"{\"normal\":{\"Level_2\":\"Start\"}}"})", "main"},
            {1735689660.5, 2, "firebase", "logEvent", "Level_Finished", R"({"name":"Level_Finished","params":[{"Complete":2}]})", "main"},
            {1735693200.0, 3, "adjust", "trackAdRevenue", "admob_sdk", R"({"source":"admob_sdk","revenue":0.01,"currency":"USD"})", "admob"},
        };
        ASSERT_TRUE(store->Append(rows));
    }
    int Run(std::vector<std::string> args) {
        args.insert(args.begin(), "events");
        out.str("");
        err.str("");
        return RunEventsCommand(args, dir.Path(), out, err);
    }
    std::vector<nlohmann::json> JsonLines() {
        std::vector<nlohmann::json> lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    TempDir dir;
    std::unique_ptr<EventStore> store;
    std::ostringstream out, err;
};

TEST_F(EventsCommandTest, ListsEveryCallAsText) {
    ASSERT_EQ(Run({}), 0) << err.str();
    std::string text = out.str();
    EXPECT_NE(text.find("2025-01-01 00:00:00.000  appmetrica     reportEvent"), std::string::npos) << text;
    EXPECT_NE(text.find("Level_Finished"), std::string::npos);
    EXPECT_NE(text.find("[admob]"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
}

TEST_F(EventsCommandTest, JsonLinesCarryTheArgumentsAsObjects) {
    ASSERT_EQ(Run({"--json", "--client", "firebase"}), 0) << err.str();
    auto lines = JsonLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["op"], "logEvent");
    EXPECT_EQ(lines[0]["name"], "Level_Finished");
    EXPECT_EQ(lines[0]["args"]["params"][0]["Complete"], 2);
    EXPECT_EQ(lines[0]["time"], "2025-01-01 00:01:00.500");
    EXPECT_EQ(lines[0]["thread"], "main");
}

struct SelectCase {
    const char* Label;
    std::vector<std::string> Args;
    std::vector<std::string> Ops;
};

class EventsSelectTest : public EventsCommandTest, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(EventsSelectTest, Selects) {
    std::vector<std::string> args = GetParam().Args;
    args.push_back("--json");
    ASSERT_EQ(Run(args), 0) << err.str();
    std::vector<std::string> ops;
    for (const auto& line : JsonLines()) ops.push_back(line["op"]);
    EXPECT_EQ(ops, GetParam().Ops);
}

INSTANTIATE_TEST_SUITE_P(
    Filters, EventsSelectTest,
    ::testing::Values(SelectCase{"Op", {"--op", "trackAdRevenue"}, {"trackAdRevenue"}},
                      SelectCase{"Name", {"--name", "GameData"}, {"reportEvent"}},
                      SelectCase{"SinceSeconds", {"--since", "1735689660"}, {"logEvent", "trackAdRevenue"}},
                      SelectCase{"SinceUtcTime", {"--since", "2025-01-01T00:30"}, {"trackAdRevenue"}},
                      SelectCase{"SinceDate", {"--since", "2025-01-01"}, {"reportEvent", "logEvent", "trackAdRevenue"}},
                      SelectCase{"SinceAge", {"--since", "1d"}, {}},
                      SelectCase{"ClientAndName", {"--client", "adjust", "--name", "GameData"}, {}}),
    [](const auto& info) { return std::string(info.param.Label); });

TEST(ParseSinceTest, Forms) {
    const double now = 1735700000;
    const std::pair<const char*, double> good[] = {
        {"1735689600", 1735689600}, {"2025-01-01", 1735689600},          {"2025-01-01T00:00:30", 1735689630},
        {"2025-01-01 01:00Z", 1735693200}, {"2025-01-01T00:00:30Z", 1735689630}, {"90s", now - 90},
        {"15m", now - 900},         {"2h", now - 7200},                  {"1d", now - 86400},
    };
    for (auto [text, expected] : good) {
        double since = 0;
        EXPECT_TRUE(ParseSince(text, now, since)) << text;
        EXPECT_DOUBLE_EQ(since, expected) << text;
    }
    for (const char* bad : {"", "yesterday", "5w", "-3m", "2025-13-01", "2025-01-01T25:00", "2025-01-01x", "2025-01-01T00:00:00+02"}) {
        double since = 0;
        EXPECT_FALSE(ParseSince(bad, now, since)) << bad;
    }
}

TEST_F(EventsCommandTest, BadSinceIsAnErrorNamingTheForms) {
    EXPECT_EQ(Run({"--since", "last tuesday"}), 1);
    EXPECT_NE(err.str().find("--since \"last tuesday\""), std::string::npos) << err.str();
}

TEST_F(EventsCommandTest, ReportToAnUnwritablePathIsAnError) {
    EXPECT_EQ(Run({"--report", (dir.Path() / "no-such-dir" / "r.html").string()}), 1);
    EXPECT_NE(err.str().find("cannot write"), std::string::npos) << err.str();
}

TEST_F(EventsCommandTest, SummaryCountsPerClientAndOperation) {
    ASSERT_EQ(Run({"--summary"}), 0) << err.str();
    std::string text = out.str();
    EXPECT_NE(text.find("Calls: 3"), std::string::npos) << text;
    EXPECT_NE(text.find("normal Level_2         1       0       0"), std::string::npos) << text;
    EXPECT_NE(text.find("Ad revenue (USD)"), std::string::npos);
    // Adjust rows do not count as impressions: every impression also reaches AppMetrica.
    EXPECT_NE(text.find("(none)"), std::string::npos);
}
