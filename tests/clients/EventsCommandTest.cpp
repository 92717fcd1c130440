// `lancer events` on a store written beside it: listing, filters, --since, errors.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/EventsCommand.h"
#include "app/EventsSummary.h"
#include "host/clients/EventStore.h"
#include "tests/prefs/TempDir.h"

using host::clients::EventRecord;
using host::clients::EventStore;

class EventsCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = EventStore::Open(dir.Path());  // stays open: the game is running
        // The calls are at 00:00:00, 00:01:00.5 and 01:00:00 UTC on 2025-01-01, spaced so that a
        // --since value can fall between them. In the first row "json" is a string that itself
        // holds JSON, the form the summary reads its level figures from.
        std::vector<EventRecord> rows = {
            {1735689600.0, 1, "appmetrica", "reportEvent", "GameData", R"({"name":"GameData","json":"{\"normal\":{\"Level_2\":\"Start\"}}"})", "main"},
            {1735689660.5, 2, "firebase", "logEvent", "Level_Finished", R"({"name":"Level_Finished","params":[{"Complete":2}]})", "main"},
            {1735693200.0, 3, "adjust", "trackAdRevenue", "admob_sdk", R"({"source":"admob_sdk","revenue":0.01,"currency":"USD"})", "admob"},
        };
        ASSERT_TRUE(store->Append(rows));
    }
    // Takes the arguments by value, so the name can be put in front without touching the caller's
    // list. Emptying the streams matters to tests that run the command several times.
    int Run(std::vector<std::string> args) {
        args.insert(args.begin(), "events");
        out.str("");
        err.str("");
        return RunEventsCommand(args, dir.Path(), out, err);
    }
    // Each output line must be a whole JSON document, as parse throws on anything else. Empty
    // output gives an empty list, which the cases without a match rely on.
    std::vector<nlohmann::json> JsonLines() {
        std::vector<nlohmann::json> lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    // The store is declared after dir and so is closed before dir is destroyed.
    TempDir dir;
    std::unique_ptr<EventStore> store;
    std::ostringstream out, err;
};

TEST_F(EventsCommandTest, ListsEveryCallAsText) {
    ASSERT_EQ(Run({}), 0) << err.str();
    std::string text = out.str();
    // The spaces are part of the check: the client is padded to a fixed column, so a new width has
    // to be changed here too.
    EXPECT_NE(text.find("2025-01-01 00:00:00.000  appmetrica     reportEvent"), std::string::npos) << text;
    EXPECT_NE(text.find("Level_Finished"), std::string::npos);
    // The brackets mark the thread; without them the name "admob_sdk" in the same row would match.
    EXPECT_NE(text.find("[admob]"), std::string::npos);
    // One line for each call, with no heading or total.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
}

TEST_F(EventsCommandTest, JsonLinesCarryTheArgumentsAsObjects) {
    ASSERT_EQ(Run({"--json", "--client", "firebase"}), 0) << err.str();
    auto lines = JsonLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["op"], "logEvent");
    EXPECT_EQ(lines[0]["name"], "Level_Finished");
    // The arguments come out as nested JSON and not as one quoted string.
    EXPECT_EQ(lines[0]["args"]["params"][0]["Complete"], 2);
    EXPECT_EQ(lines[0]["time"], "2025-01-01 00:01:00.500");
    EXPECT_EQ(lines[0]["thread"], "main");
}

struct SelectCase {
    // Used as the test's name: letters and digits only, each one different.
    const char* Label;
    std::vector<std::string> Args;
    // Compared in order, so a case checks the sequence of the calls as well as the choice.
    std::vector<std::string> Ops;
};

class EventsSelectTest : public EventsCommandTest, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(EventsSelectTest, Selects) {
    // The parameter is const and shared by the suite, so the extra flag goes on a copy.
    std::vector<std::string> args = GetParam().Args;
    args.push_back("--json");
    ASSERT_EQ(Run(args), 0) << err.str();
    std::vector<std::string> ops;
    for (const auto& line : JsonLines()) ops.push_back(line["op"]);
    EXPECT_EQ(ops, GetParam().Ops);
}

// 1735689660 lies half a second before the second call and keeps it; 00:30 leaves only the call at
// 01:00; the bare date is midnight, exactly the first call's time, which is kept. "1d" counts back
// from the real clock, by which these rows are long past. In "ClientAndName" the client and the
// name each exist but not in one row, which gives empty output and exit code 0.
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
    // A fixed present makes the ages exact: 2h is 1735700000 - 7200.
    const double now = 1735700000;
    // Dates and times are read as UTC with or without the Z: 01:00Z is 1735689600 + 3600 =
    // 1735693200.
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
    // Each text breaks one rule: empty, words, an unknown unit, a negative age, month 13, hour 25,
    // trailing text, and an offset other than Z.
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
    // The parent directory does not exist, so the write fails whatever rights the user has.
    EXPECT_EQ(Run({"--report", (dir.Path() / "no-such-dir" / "r.html").string()}), 1);
    EXPECT_NE(err.str().find("cannot write"), std::string::npos) << err.str();
}

TEST_F(EventsCommandTest, SummaryCountsPerClientAndOperation) {
    ASSERT_EQ(Run({"--summary"}), 0) << err.str();
    std::string text = out.str();
    EXPECT_NE(text.find("Calls: 3"), std::string::npos) << text;
    // The first figure counts starts and the second completions; the store holds a single Start
    // for Level_2.
    EXPECT_NE(text.find("normal Level_2         1       0       0"), std::string::npos) << text;
    EXPECT_NE(text.find("Ad revenue (USD)"), std::string::npos);
    // Adjust rows do not count as impressions: every impression also reaches AppMetrica.
    EXPECT_NE(text.find("(none)"), std::string::npos);
}

// Rows whose arguments have types the figures do not read: each is skipped and counted, and
// the sound rows around it still make the figures.
struct OddRowCase {
    const char* name;
    const char* op;
    const char* args;
};

class EventsOddRowTest : public EventsCommandTest, public ::testing::WithParamInterface<OddRowCase> {};

TEST_P(EventsOddRowTest, IsSkippedCountedAndNamed) {
    // The sound row has the later time, so it is read after the odd one and shows that the summary
    // goes on past a skipped row.
    ASSERT_TRUE(store->Append(std::vector<EventRecord>{
        {1735689700.0, 41, "appmetrica", GetParam().op, "", GetParam().args, "main"},
        {1735689800.0, 42, "appmetrica", "reportEvent", "GameData", R"({"name":"GameData","json":"{\"normal\":{\"Level_2\":\"Complete\"}}"})", "main"}}));
    ASSERT_EQ(Run({"--summary"}), 0) << err.str();
    const std::string text = out.str();
    // Five rows are stored, three from SetUp and two from here; the skipped one is left out of the
    // calls.
    EXPECT_NE(text.find("Calls: 4"), std::string::npos) << text;
    // The start comes from SetUp and the completion from row 42.
    EXPECT_NE(text.find("normal Level_2         1       1       0"), std::string::npos) << text;
    EXPECT_NE(text.find("Skipped rows (arguments of an unexpected type): 1"), std::string::npos) << text;
    // The end of the message is the JSON library's own wording for a wrong type, passed on with
    // the row's client, operation and seq.
    EXPECT_NE(text.find(std::string("appmetrica ") + GetParam().op + " (seq 41): type must be string"), std::string::npos)
        << text;

    ASSERT_EQ(Run({"--summary", "--json"}), 0) << err.str();
    const auto summary = nlohmann::json::parse(out.str());
    EXPECT_EQ(summary["skippedRows"], 1);
    EXPECT_EQ(summary["skipped"][0]["seq"], 41);

    const auto page = dir.Path() / "report.html";
    // The page must tell its reader about the skipped row too, since its figures lack it.
    ASSERT_EQ(Run({"--report", page.string()}), 0) << err.str();
    std::ifstream in(page);
    const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(html.find("1 rows have arguments of an unexpected type"), std::string::npos);
}

// Every case is valid JSON with one field of the wrong type: an object where text is expected, a
// number for the name or the network, an array for the currency. What fails is reading the field,
// not parsing the row.
INSTANTIATE_TEST_SUITE_P(
    Rows, EventsOddRowTest,
    ::testing::Values(OddRowCase{"PayloadNotText", "reportEvent", R"({"name":"GameData","json":{"normal":"x"}})"},
                      OddRowCase{"NameNotText", "reportEvent", R"({"name":7,"json":"{\"a\":\"b\"}"})"},
                      OddRowCase{"NetworkNotText", "reportAdRevenue", R"({"adNetwork":3,"adType":"banner","revenue":1,"currency":"USD"})"},
                      OddRowCase{"CurrencyNotText", "reportAdRevenue", R"({"adNetwork":"x","adType":"banner","revenue":1,"currency":[1]})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EventsFormatTimeTest, PrintsEveryTimeReadably) {
    // Years 0000 to 9999 print as dates, and anything beyond, or not finite, as plain seconds.
    // Milliseconds are cut downwards: -1.5 falls in the second before 23:59:59 and gives 58.500.
    // The double nearest to 253402300799.999 is slightly smaller, about .99899, and so prints
    // .998.
    const std::pair<double, const char*> cases[] = {
        {1735689600.0, "2025-01-01 00:00:00.000"},
        {-1.5, "1969-12-31 23:59:58.500"},
        {-62167219200.0, "0000-01-01 00:00:00.000"},
        {253402300799.999, "9999-12-31 23:59:59.998"},
        {253402300800.0, "time 2.53402e+11 s"},
        {1e300, "time 1e+300 s"},
        {-1e300, "time -1e+300 s"},
        {std::numeric_limits<double>::quiet_NaN(), "time nan s"},
        {std::numeric_limits<double>::infinity(), "time inf s"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(EventsSummary::FormatTime(seconds), text) << seconds;
}

TEST_F(EventsCommandTest, ADataDirectoryThatIsAFileIsNamed) {
    std::ofstream(dir.Path() / "file") << "x";
    // Run is tied to dir itself, so this test calls the command directly with streams of its own.
    std::ostringstream o, e;
    EXPECT_EQ(RunEventsCommand({"events", "--summary"}, dir.Path() / "file", o, e), 1);
    EXPECT_NE(e.str().find("the data directory " + (dir.Path() / "file").string() + " is a file, not a directory"),
              std::string::npos)
        << e.str() << o.str();
}

TEST_F(EventsCommandTest, AClientWithNoCallsIsNamedWithTheClientsThatHaveSome) {
    // A client with no calls at all is an error, unlike a known client whose other filters match
    // nothing, which exits with 0.
    EXPECT_EQ(Run({"--client", "firebse"}), 1);
    EXPECT_NE(err.str().find("no calls from a client \"firebse\""), std::string::npos) << err.str();
    // The clients are listed by name and not in the order of their calls.
    EXPECT_NE(err.str().find("it holds calls from adjust, appmetrica, firebase"), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
}

// In a directory the reader cannot write, SQLite cannot make the shared-memory file a reader of
// the write-ahead log needs; the store is still read. Root writes anywhere, so the reading
// process drops to an unprivileged user.
TEST_F(EventsCommandTest, AReadOnlyDataDirectoryIsStillRead) {
    // The rows must be in the main file and the store closed before the side files are removed, or
    // rows still in the log would be lost.
    store->Checkpoint();
    store.reset();
    // remove returns false for a file that is already gone, so it does not matter whether closing
    // deleted them.
    for (const char* side : {"events.db-shm", "events.db-wal"}) std::filesystem::remove(dir.Path() / side);
    chmod(dir.Path().c_str(), 0555);
    chmod((dir.Path() / "events.db").c_str(), 0444);
    // The child's string streams are copies in its own memory, so its text has to come back
    // through a pipe.
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first: once the user is changed, the process no longer has the right to
        // change its group. Exit codes 90 and 91 tell a failed set-up from the command's own
        // result.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
        std::ostringstream o, e;
        const int code = RunEventsCommand({"events", "--summary"}, dir.Path(), o, e);
        const std::string text = o.str() + e.str();
        if (write(pipeEnds[1], text.data(), text.size()) < 0) _exit(91);
        // _exit ends the child without running destructors or exit handlers, so it cannot tear
        // down the fixture the parent is still using.
        _exit(code);
    }
    // The parent must close its copy of the writing end, or the read loop would wait forever for
    // the end of the data.
    close(pipeEnds[1]);
    std::string text;
    char buffer[4096];
    // Reading to the end comes before waitpid, since a child blocked on a full pipe would not
    // exit.
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Write access comes back before the assertions, because a failed ASSERT returns at once and
    // would leave a directory whose files cannot be deleted.
    chmod(dir.Path().c_str(), 0700);
    // The exit status has a meaning only when the child ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << text;
    EXPECT_NE(text.find("Calls: 3"), std::string::npos) << text;
}
