// `lancer sim --until-level N` (with and without the bot) and `lancer levels check`, run as a
// user runs them: when a run ends, what its summary line says, and its exit status.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "tests/app/ContentCopy.h"
#include "tests/app/LancerRun.h"
#include "tests/prefs/TempDir.h"

namespace {

// Runs in one test share a data folder, so what one command stores is there for the next. Another
// test starts with a new folder.
class UntilLevel : public ::testing::Test {
protected:
    // Adds only the data folder; unlike a helper for a single command, it leaves the command word
    // to the caller, so prefs, sim and levels go through the same path.
    LancerRun Lancer(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data-dir", (dir.Path() / "data").string()});
        return RunLancer(args, dir.Path());
    }

    TempDir dir;
};

// One run: the level stored beforehand, the arguments after sim, and the outcome expected from
// them.
struct UntilCase {
    int storedLevel;  // written to the store before the run
    std::vector<std::string> args;
    int exitCode;
    std::string summary;  // a piece of the summary line
    long frames;          // -1: any
};

class UntilLevelEnds : public UntilLevel, public ::testing::WithParamInterface<UntilCase> {};

// Takes two processes: the first stores the level in the data folder, the second starts from it.
// The ASSERT on the first matters because without the stored level the second would start
// somewhere else and fail for a misleading reason.
TEST_P(UntilLevelEnds, AtTheLevelOrWhenTheTimeRunsOut) {
    const UntilCase& c = GetParam();
    ASSERT_EQ(Lancer({"prefs", "set", "Level_", std::to_string(c.storedLevel), "--type", "int"}).exitCode, 0);
    std::vector<std::string> args{"sim"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const LancerRun run = Lancer(args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.Both();
    EXPECT_NE(run.out.find(c.summary), std::string::npos) << run.Both();
    if (c.frames >= 0) {
        EXPECT_EQ(run.FramesRun(), c.frames) << run.out;
    }
}

// Exit code 0 means the level was reached and 1 that a limit came first. A stored level beyond the
// target also counts as reached, and the line names the level itself: 3 for a target of 2. The
// frame counts follow from the step: 3 seconds at 60 frames a second give 180, and the default 60
// seconds at a --dt of 0.5 give 120.
INSTANTIATE_TEST_SUITE_P(
    Runs, UntilLevelEnds,
    ::testing::Values(
        // Already there: the run ends before its first frame.
        UntilCase{0, {"--until-level", "0", "--seconds", "5"}, 0, "; reached level 0", 0},
        UntilCase{3, {"--until-level", "3"}, 0, "; reached level 3", 0},
        UntilCase{3, {"--until-level", "2", "--autoplay"}, 0, "; reached level 3", 0},
        // The limit comes first: the line names it and the level the run stopped at.
        UntilCase{0, {"--autoplay", "--until-level", "2", "--seconds", "3"}, 1,
                  "; --seconds 3 ran out at level 0, before level 2; the bot began", 180},
        UntilCase{1, {"--until-level", "4", "--frames", "30"}, 1, "; --frames 30 ran out at level 1, before level 4", 30},
        UntilCase{2, {"--until-level", "3", "--dt", "0.5"}, 1,
                  "; the default limit of 60 seconds ran out at level 2, before level 3", 120}));

// A negative number, a word and a fraction are each refused with the same message.
TEST_F(UntilLevel, ALevelNumberMustBeAWholeNumber) {
    for (const char* bad : {"-1", "two", "1.5"}) {
        const LancerRun run = Lancer({"sim", "--until-level", bad});
        EXPECT_NE(run.exitCode, 0) << bad;
        EXPECT_NE(run.err.find("--until-level: expected a whole number"), std::string::npos) << run.Both();
    }
}

// Runs the check twice on the same content, once for the table and once for JSON, since both must
// name the broken level and both must end with exit code 1.
TEST_F(UntilLevel, TheLevelsCheckNamesTheLevelWhoseFileIsBrokenAndFails) {
    ContentCopy content;
    content.Write("levels/Broken.json", "{\"name\": \"Broken\", \"children\": [");
    content.Write("data/Levels.json", R"({"type": "LevelsDataHolderScriptable", "AllLevelDatas": [
        {"template": "levels/Level01"}, {"template": "levels/Broken"}]})");
    const LancerRun table = Lancer({"levels", "check", "--content", content.Root().string(), "--seconds", "5"});
    EXPECT_EQ(table.exitCode, 1) << table.Both();
    // The broken level is the second row. Its two middle columns hold a dash, as a level that did
    // not load has nothing to report there.
    EXPECT_TRUE(std::regex_search(table.out, std::regex("\\n2 +levels/Broken +- +- +cannot be loaded"))) << table.out;
    // Progress goes to the error stream, which keeps standard output free for the table or the
    // report.
    EXPECT_NE(table.err.find("levels check: 2/2 levels/Broken"), std::string::npos) << table.err;

    const LancerRun json = Lancer({"levels", "check", "--json", "--content", content.Root().string(), "--seconds", "5"});
    EXPECT_EQ(json.exitCode, 1) << json.Both();
    // Parses the whole of standard output, so any stray line printed beside the report would throw
    // here and fail the test.
    const auto report = nlohmann::json::parse(json.out);
    EXPECT_FALSE(report["passed"]);
    ASSERT_EQ(report["levels"].size(), 2u);
    EXPECT_EQ(report["levels"][1]["template"], "levels/Broken");
    EXPECT_EQ(report["levels"][1]["result"], "cannot be loaded");
    EXPECT_FALSE(report["levels"][1]["problems"].empty());
}

// Without the list there are no levels to go through, and an empty check must not pass for a
// success. The list is removed from the test's own copy of the content.
TEST_F(UntilLevel, TheLevelsCheckRefusesAContentFolderWithoutALevelList) {
    ContentCopy content;
    std::filesystem::remove(content.Root() / "data/Levels.json");
    const LancerRun run = Lancer({"levels", "check", "--content", content.Root().string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("data/Levels.json cannot be read"), std::string::npos) << run.Both();
}

}  // namespace
