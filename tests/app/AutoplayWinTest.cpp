// `lancer sim --autoplay` from a fresh data directory: the bot wins the shipped levels in a row
// through the input path alone, and each level's events leave in order.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/RunSettings.h"
#include "app/SimCommand.h"
#include "host/core/Log.h"
#include "tests/app/ShippedContentRun.h"
#include "tests/prefs/TempDir.h"

namespace {

using nlohmann::json;

// Runs the simulator in-process with the bot playing, then judges the run from its exit code and
// trace records alone. Each test gets its own temporary directory, so stored progress starts
// empty. The helper has to run first, since it sets the exit code the tests assert before they
// walk the records in order.
class AutoplayWins : public ::testing::Test {
protected:
    // Runs the bot until the stored level number reaches `levels`; the trace's records.
    std::vector<json> Play(int levels, double seconds) {
        host::Log::SetEchoEnabled(false);
        app::RunSettings settings = ScratchSettings(dir.Path());
        app::SimOptions options;
        options.autoplay = true;
        options.untilLevel = levels;
        options.seconds = seconds;
        exitCode = app::RunSim(settings, options);
        return AllTraceRecords(settings.traceFile);
    }

    TempDir dir;
    // Starts non-zero, so a test that checks it without having played fails.
    int exitCode = -1;
};

TEST_F(AutoplayWins, TheFirstLevelThroughTouchesAlone) {
    const auto records = Play(1, 40);
    ASSERT_EQ(exitCode, 0) << "the bot did not win the first level in 40 game seconds";

    int aims = 0, launches = 0, wins = 0;
    // Cleared at each launch, so one Aim state cannot vouch for two launches.
    bool aimedSinceLaunch = false;
    for (const json& r : records) {
        if (r["k"] == "bot" && r["op"] == "aim") ++aims;
        if (r["k"] == "lancer" && r["op"] == "state" && r["value"] == "Aim") aimedSinceLaunch = true;
        if (r["k"] == "lancer" && r["op"] == "launch") {
            ++launches;
            EXPECT_TRUE(aimedSinceLaunch) << "a launch without a touch before it, frame " << r["f"];
            aimedSinceLaunch = false;
        }
        if (r["k"] == "game" && r["op"] == "win") ++wins;
    }
    EXPECT_EQ(wins, 1);
    EXPECT_GE(aims, 1);
    EXPECT_EQ(launches, aims) << "every aim the bot began was released into one launch";
}

TEST_F(AutoplayWins, EveryShippedLevelInARowEachWithItsEventsInOrder) {
    const char* source = std::getenv("LANCER_SOURCE_DIR");
    const json list = json::parse(std::ifstream(std::string(source ? source : ".") + "/content/data/Levels.json"));
    const int levels = static_cast<int>(list["AllLevelDatas"].size());
    ASSERT_GE(levels, 24);
    // The time budget grows with the list: 24 levels get 1440 game seconds for the whole run.
    const auto records = Play(levels, 60.0 * levels);
    ASSERT_EQ(exitCode, 0) << "the bot did not win all " << levels << " levels";

    // Per level, in play order: its start, the win, its completion, then the stored number.
    std::vector<std::string> expected, seen;
    for (int k = 0; k < levels; ++k) {
        const std::string n = std::to_string(k);
        // Levels count from 0 while the stored number is the next one to play: level 0 gives
        // "start 0", "win 0", "complete 0", "stored 1".
        expected.insert(expected.end(), {"start " + n, "win " + n, "complete " + n, "stored " + std::to_string(k + 1)});
    }
    for (const json& r : records) {
        // Limited to one analytics client, so the same event reported by another cannot add a
        // second entry.
        if (r["k"] == "analytics" && r["client"] == "gameanalytics" && r["op"] == "progression") {
            const std::string progression = r["args"]["progression"];
            const std::string status = r["args"]["status"];
            // Skips the six characters of "Level_"; the next line cuts at the following
            // underscore, or keeps the rest if there is none.
            const auto level = progression.substr(progression.find("Level_") + 6);
            seen.push_back(status + " " + level.substr(0, level.find('_')));
        }
        if (r["k"] == "game" && r["op"] == "win") seen.push_back("win " + std::to_string(r["level"].get<int>()));
        if (r["k"] == "prefs" && r["op"] == "set" && r["key"] == "Level_")
            seen.push_back("stored " + std::to_string(r["value"].get<int>()));
    }
    // Comparing whole sequences also catches extras: a repeated start or any other progression
    // status adds an entry and fails the test.
    EXPECT_EQ(seen, expected);
}

}  // namespace
