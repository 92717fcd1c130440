// `lancer events --summary` and `--report` on the ad networks' rows: requests, fills, fill
// rate, mean load latency, shows, show failures and revenue per network and format.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/EventsCommand.h"
#include "host/clients/EventStore.h"
#include "tests/prefs/TempDir.h"

using host::clients::EventRecord;
using host::clients::EventStore;

namespace {
// The counter is static, so seq keeps climbing over all the tests in one process. Rows given the
// same t are still told apart by it. The client's name also fills the last field, the thread.
EventRecord Row(double t, const char* client, const char* op, const char* event, const char* args) {
    static std::int64_t seq = 0;
    return {1735689600.0 + t, ++seq, client, op, event, args, client};
}
}  // namespace

class AdNetworkSummary : public ::testing::Test {
protected:
    // The set mixes rows that count with rows that must not: initialize rows without a format, a
    // revenue that is text, a second currency and arguments that are not JSON. The totals expected
    // by the tests are worked out from these rows, so a row added here changes them.
    void SetUp() override {
        store = EventStore::Open(dir.Path());
        std::vector<EventRecord> rows = {
            Row(0, "max", "initialize", "", R"({"network":"max"})"),
            Row(1, "max", "callback", "initialized", R"({"network":"max","event":"initialized"})"),
            Row(2, "max", "load", "", R"({"network":"max","format":"Interstitial","unit":"u1"})"),
            Row(3, "max", "callback", "loaded", R"({"network":"max","format":"Interstitial","unit":"u1","event":"loaded","latency":0.5})"),
            Row(4, "max", "callback", "loadFailed", R"({"network":"max","format":"Interstitial","unit":"u1","event":"loadFailed","latency":1.0,"code":204})"),
            Row(5, "max", "callback", "loaded", R"({"network":"max","format":"Interstitial","unit":"u1","event":"loaded","latency":1.5})"),
            Row(6, "max", "show", "", R"({"network":"max","format":"Interstitial","unit":"u1","placement":""})"),
            Row(7, "max", "callback", "shown", R"({"network":"max","format":"Interstitial","unit":"u1","event":"shown"})"),
            Row(7, "max", "callback", "paid", R"({"network":"max","format":"Interstitial","unit":"u1","event":"paid","revenue":0.0125})"),
            Row(9, "max", "callback", "showFailed", R"({"network":"max","format":"Interstitial","unit":"u1","event":"showFailed","code":-4205})"),
            Row(10, "max", "callback", "loaded", R"({"network":"max","format":"Banner","unit":"b1","event":"loaded","latency":0.25})"),
            Row(11, "max", "callback", "paid", R"({"network":"max","format":"Banner","unit":"b1","event":"paid","revenue":"lots"})"),
            Row(12, "admob", "callback", "paid", R"({"network":"admob","format":"Rewarded","event":"paid","valueMicros":20000,"currency":"USD"})"),
            Row(13, "admob", "callback", "paid", R"({"network":"admob","format":"Rewarded","event":"paid","valueMicros":90000,"currency":"EUR"})"),
            Row(14, "max", "callback", "loaded", "not json"),
        };
        // A fatal failure in SetUp keeps the test body from running, so no test goes on to check
        // figures of an empty store.
        ASSERT_TRUE(store->Append(rows));
    }
    // The command expects its own name as the first argument. Both streams are emptied first, so a
    // test that runs it twice reads the second answer alone.
    int Run(std::vector<std::string> args) {
        args.insert(args.begin(), "events");
        out.str("");
        err.str("");
        return RunEventsCommand(args, dir.Path(), out, err);
    }

    // Members are destroyed in reverse order, so the store is closed before dir goes away.
    TempDir dir;
    std::unique_ptr<EventStore> store;
    std::ostringstream out, err;
};

TEST_F(AdNetworkSummary, CountsEachNetworkAndFormatFromTheAnswers) {
    ASSERT_EQ(Run({"--summary", "--json"}), 0) << err.str();
    const auto summary = nlohmann::json::parse(out.str());
    std::map<std::string, nlohmann::json> rows;
    // Keys are "network/format". Neither the two initialize rows, which have no format, nor the
    // unreadable row may add a key, which leaves three.
    for (auto& r : summary["adNetworks"]) rows[r["network"].get<std::string>() + "/" + r["format"].get<std::string>()] = r;
    ASSERT_EQ(rows.size(), 3u) << summary["adNetworks"].dump();

    const auto& inter = rows["max/Interstitial"];
    EXPECT_EQ(inter["requests"], 3);  // the answers, not the load calls
    EXPECT_EQ(inter["fills"], 2);
    // Two loaded answers out of three: the loadFailed answer is a request but not a fill.
    EXPECT_NEAR(inter["fillRate"].get<double>(), 2.0 / 3, 1e-9);
    // The latencies 0.5, 1.0 and 1.5 average 1.0. Leaving out the failed answer's 1.0 gives the
    // same mean.
    EXPECT_NEAR(inter["meanLoadLatencySeconds"].get<double>(), 1.0, 1e-9);
    EXPECT_EQ(inter["shows"], 1);
    EXPECT_EQ(inter["showFailures"], 1);
    EXPECT_NEAR(inter["revenueUsd"].get<double>(), 0.0125, 1e-12);

    const auto& banner = rows["max/Banner"];
    EXPECT_EQ(banner["requests"], 1);
    // One loaded answer and no load call, so 1 / 1 is exact and needs no tolerance.
    EXPECT_EQ(banner["fillRate"], 1.0);
    EXPECT_EQ(banner["revenueUsd"], 0.0);  // a revenue that is not a number is not summed

    // Micros in US dollars count; another currency does not.
    EXPECT_NEAR(rows["admob/Rewarded"]["revenueUsd"].get<double>(), 0.02, 1e-12);
    // Paid callbacks alone are enough for a row, even where no load was answered.
    EXPECT_EQ(rows["admob/Rewarded"]["requests"], 0);
}

TEST_F(AdNetworkSummary, TheTextTableHasOneLinePerNetworkAndFormat) {
    ASSERT_EQ(Run({"--summary"}), 0) << err.str();
    const std::string text = out.str();
    const auto at = text.find("Ad networks");
    ASSERT_NE(at, std::string::npos) << text;
    // The search starts at the section's heading, so the same words earlier in the summary cannot
    // match.
    const std::string table = text.substr(at);
    const auto line = table.find("max / Interstitial");
    ASSERT_NE(line, std::string::npos) << table;
    // Cut to the one line, so the figures below must stand in this row and not in another
    // network's.
    const std::string row = table.substr(line, table.find('\n', line) - line);
    EXPECT_NE(row.find("66.7%"), std::string::npos) << row;
    EXPECT_NE(row.find("1.00s"), std::string::npos) << row;
    EXPECT_NE(row.find("0.012500"), std::string::npos) << row;
    EXPECT_NE(table.find("admob / Rewarded"), std::string::npos);
}

TEST_F(AdNetworkSummary, TheReportChartsFillsAndShowsOverTime) {
    const auto page = dir.Path() / "report.html";
    ASSERT_EQ(Run({"--report", page.string()}), 0) << err.str();
    std::ifstream in(page);
    std::stringstream html;
    html << in.rdbuf();
    const std::string text = html.str();
    const auto section = text.find("Ad networks: fills and shows over time");
    ASSERT_NE(section, std::string::npos);
    // Without a closing tag the length becomes huge and substr takes the rest of the page.
    const std::string rest = text.substr(section, text.find("</section>", section) - section);
    EXPECT_NE(rest.find("aria-label='Ad fills and shows over time'"), std::string::npos);
    // Three fills and one show, each a bar with its count.
    int fills = 0, shows = 0;
    // Each pass finds the next title from p on; the increment moves past the match, or the same
    // one would be found again.
    for (std::size_t p = 0; (p = rest.find("<title>", p)) != std::string::npos; ++p) {
        // The 7 is the length of "<title>", skipped at the front and taken off the length.
        const std::string title = rest.substr(p + 7, rest.find("</title>", p) - p - 7);
        // The count must lead the title: stoi reads the leading digits and throws when there are
        // none, which fails the test.
        const int n = std::stoi(title);
        if (title.find("fills") != std::string::npos) fills += n;
        if (title.find("shows") != std::string::npos) shows += n;
    }
    // Interstitials at 3 and 5 and the banner at 10; the bars are summed, so it does not matter
    // how they are split over time. The unreadable loaded row at 14 would make it four.
    EXPECT_EQ(fills, 3);
    EXPECT_EQ(shows, 1);
    EXPECT_NE(rest.find("<td>max</td><td>Interstitial</td><td>3</td><td>2</td><td>66.7%</td>"), std::string::npos) << rest;
}
