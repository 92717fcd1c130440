// `lancer play` as a user runs it: its options, the headless demo where no display exists,
// and pictures that cannot be taken.

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "tests/app/LancerRun.h"
#include "tests/prefs/TempDir.h"

namespace {

// Runs the program with DISPLAY removed from its environment for the call.
LancerRun RunWithoutDisplay(const std::vector<std::string>& args, const std::filesystem::path& scratch) {
    const char* display = std::getenv("DISPLAY");
    // Copied before the variable is removed, because the pointer from getenv may not outlive
    // unsetenv; afterwards the pointer only tells whether there was a value.
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    LancerRun run = RunLancer(args, scratch);
    // Put back for the later tests in this process that need the display. If it was unset before,
    // it stays unset instead of becoming an empty string.
    if (display) setenv("DISPLAY", saved.c_str(), 1);
    return run;
}

class PlayCommand : public ::testing::Test {
protected:
    // The data folder is an option of the program and so goes before "play", while a test's own
    // options follow it: {"--bench"} gives --data-dir DIR/data play --bench.
    std::vector<std::string> Args(std::vector<std::string> more) {
        std::vector<std::string> args = {"--data-dir", (dir.Path() / "data").string(), "play"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    TempDir dir;
};

TEST_F(PlayCommand, WithoutADisplayItSaysSoAndRunsTheHeadlessDemo) {
    const LancerRun run = RunWithoutDisplay(Args({"--trace", (dir.Path() / "t.jsonl").string()}), dir.Path());
    // A missing display alone is not a failure: the demo stands in and the exit code stays 0.
    EXPECT_EQ(run.exitCode, 0) << run.Both();
    EXPECT_NE(run.out.find("lancer play: no display"), std::string::npos) << run.Both();
    EXPECT_NE(run.out.find("running the headless demo (lancer sim) instead"), std::string::npos) << run.Both();
    EXPECT_NE(run.out.find("lancer sim: 600 frames"), std::string::npos) << run.Both();
}

TEST_F(PlayCommand, PicturesAndBenchmarksWithoutADisplayFailInsteadOfPlayingTheDemo) {
    // The screenshot has its time, so the run cannot be refused for an unpaired option and the
    // lack of a display is what fails it.
    for (const auto& extra : std::vector<std::vector<std::string>>{{"--screenshot", "a.png", "--at", "1"}, {"--bench"}}) {
        const LancerRun run = RunWithoutDisplay(Args(extra), dir.Path());
        EXPECT_EQ(run.exitCode, 1) << run.Both();
        EXPECT_NE(run.err.find("pictures and benchmarks need a display"), std::string::npos) << run.Both();
        EXPECT_EQ(run.out.find("headless demo"), std::string::npos) << run.Both();
    }
}

// One refused command line. The name becomes part of the test's name, so it may hold only letters,
// digits and underscores; the message is a fragment looked for in the error output.
struct BadOption {
    const char* name;
    std::vector<std::string> args;
    const char* message;
};

class PlayOptions : public PlayCommand, public ::testing::WithParamInterface<BadOption> {};

// Without a display a screenshot fails anyway, so the exit code alone would prove little; the
// message shows that the option itself was refused.
TEST_P(PlayOptions, AreRefusedWithWhatWasExpected) {
    const LancerRun run = RunWithoutDisplay(Args(GetParam().args), dir.Path());
    EXPECT_NE(run.exitCode, 0) << run.Both();
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.Both();
}

INSTANTIATE_TEST_SUITE_P(
    Play, PlayOptions,
    ::testing::Values(
        BadOption{"SizeWithoutHeight", {"--size", "540"}, "expected WIDTHxHEIGHT"},
        BadOption{"ZeroSize", {"--size", "0x960"}, "expected WIDTHxHEIGHT"},
        BadOption{"SizeWithJunk", {"--size", "540x960px"}, "found \"540x960px\""},
        BadOption{"ScreenshotWithoutTime", {"--screenshot", "a.png"}, "each --screenshot FILE needs its --at SECONDS (1 files, 0 times)"},
        BadOption{"NegativeTime", {"--screenshot", "a.png", "--at", "-1"}, "expected a number of seconds, 0 or more"},
        BadOption{"QuitAfterNotANumber", {"--quit-after", "soon"}, "expected a number of seconds"}),
    [](const auto& info) { return std::string(info.param.name); });

// With a display (ctest gives this binary one): a picture that cannot be saved, or one asked
// for after the run ends, fails the run and names the file.
TEST_F(PlayCommand, APictureThatCannotBeTakenFailsTheRunAndNamesIt) {
    const std::string unwritable = (dir.Path() / "no-such-folder" / "a.png").string();
    const std::string late = (dir.Path() / "late.png").string();
    // The first picture falls due at 0.2 s, inside the run, and fails on saving because its folder
    // does not exist. The second is due at 30 s, long after the run quits at 0.5 s. One run must
    // report both, so the first failure may not hide the other.
    const LancerRun run = RunLancer(Args({"--screenshot", unwritable, "--at", "0.2", "--screenshot", late, "--at", "30",
                                          "--quit-after", "0.5"}),
                                    dir.Path());
    EXPECT_EQ(run.exitCode, 1) << run.Both();
    EXPECT_NE(run.err.find("cannot write " + unwritable), std::string::npos) << run.Both();
    EXPECT_NE(run.err.find("no screenshot " + late + ": the run ended before 30"), std::string::npos) << run.Both();
}

// The benchmark plays the heaviest level, not the one the player has reached, and leaves the
// player's level where it was; it measures only while the lancer aims.
TEST_F(PlayCommand, TheBenchMeasuresTheHeaviestLevelAimingAndLeavesTheStoredLevelAlone) {
    const std::string data = (dir.Path() / "data").string();
    // Stored in the same data folder that Args passes to the benchmark, so the benchmark could
    // pick this level up if it looked.
    ASSERT_EQ(RunLancer({"--data-dir", data, "prefs", "set", "Level_", "3"}, dir.Path()).exitCode, 0);
    const LancerRun run = RunLancer(Args({"--bench"}), dir.Path());
    EXPECT_EQ(run.exitCode, 0) << run.Both();
    std::smatch m;
    // Group 1 is the level and group 2 its object count. The speeds may be any number, since they
    // depend on the machine.
    ASSERT_TRUE(std::regex_search(run.out, m,
                                  std::regex("lancer play --bench: (levels/\\S+) \\((\\d+) objects\\) with its lancer aiming, 540 x 960, "
                                             ".+: [0-9.]+ frames per second, [0-9.]+ ms a frame, \\d+ % of it drawing")))
        << run.Both();
    // The store counts levels from zero, so the 3 written above is levels/Level04.
    EXPECT_NE(m[1], "levels/Level04") << "the stored level was measured";
    EXPECT_GT(std::stoi(m[2]), 100) << run.out;
    // Read back by a separate run, so the value comes from what was saved on disk.
    const LancerRun stored = RunLancer({"--data-dir", data, "prefs", "get", "Level_"}, dir.Path());
    EXPECT_EQ(stored.out, "3\n") << stored.Both();
}

}  // namespace
