// `lancer sim` options: what a run's length and frame time accept, and what ends a run.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "tests/app/LancerRun.h"
#include "tests/prefs/TempDir.h"

namespace {

// Gives each test its own temporary folder, which holds both the program's data and its captured
// output, so no state passes from one test to the next.
class SimCommandTest : public ::testing::Test {
protected:
    // --data-dir goes before the word sim because it belongs to the program as a whole; the
    // caller's arguments follow as options of the command.
    LancerRun Sim(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data-dir", (dir.Path() / "data").string(), "sim"});
        return RunLancer(args, dir.Path());
    }

    TempDir dir;
};

// The arguments after sim, and a piece of the message that must appear on the error stream.
struct RefusedCase {
    std::vector<std::string> args;
    std::string message;
};

class SimRefuses : public SimCommandTest, public ::testing::WithParamInterface<RefusedCase> {};

// A refusal needs both a nonzero exit code and the message; the code alone would also pass for a
// crash or a timeout.
TEST_P(SimRefuses, NamesTheExpectedValue) {
    const LancerRun run = Sim(GetParam().args);
    EXPECT_NE(run.exitCode, 0) << run.Both();
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.Both();
    // The bound is printed as people write it, not as DBL_MAX's 309 digits.
    EXPECT_EQ(run.err.find("1797693134862315"), std::string::npos) << run.err;
}

// Covers the edges of each range: 0 is refused for --dt, while --seconds and --frames refuse
// values below 0. 1e999 is well formed but lies beyond the largest double, about 1.8e308, so it
// must count as not finite. Entries without the "found" part leave the echo of the input
// unchecked.
INSTANTIATE_TEST_SUITE_P(
    Values, SimRefuses,
    ::testing::Values(RefusedCase{{"--dt", "nan"}, "--dt: expected a finite number greater than 0; found \"nan\""},
                      RefusedCase{{"--dt", "inf"}, "--dt: expected a finite number greater than 0"},
                      RefusedCase{{"--dt", "0"}, "--dt: expected a finite number greater than 0; found \"0\""},
                      RefusedCase{{"--seconds", "nan"}, "--seconds: expected a finite number of at least 0"},
                      RefusedCase{{"--seconds", "-1"}, "--seconds: expected a finite number of at least 0; found \"-1\""},
                      RefusedCase{{"--seconds", "1e999"}, "--seconds: expected a finite number of at least 0"},
                      RefusedCase{{"--frames", "-3"}, "--frames: expected a whole number, 0 or more; found \"-3\""},
                      RefusedCase{{"--frames", "2.5"}, "--frames: expected a whole number, 0 or more"}));

// The arguments after sim, and the exact number of frames the summary line must report.
struct LengthCase {
    std::vector<std::string> args;
    long frames;
};

class SimLength : public SimCommandTest, public ::testing::WithParamInterface<LengthCase> {};

// The exit code is asserted first, since a failed run may have no summary line and FramesRun would
// then give -1.
TEST_P(SimLength, EndsAtTheFirstLimit) {
    const LancerRun run = Sim(GetParam().args);
    ASSERT_EQ(run.exitCode, 0) << run.Both();
    EXPECT_EQ(run.FramesRun(), GetParam().frames) << run.out;
}

// The default step works out at 60 frames a second, as 10 seconds give 600. With --seconds 0.5 and
// --frames 100 the time ends the run first, at 30 frames; with --frames 0 and --seconds 5 the
// frame count does. A --dt of 0.25 fits 4 times into one second.
INSTANTIATE_TEST_SUITE_P(Limits, SimLength,
                         ::testing::Values(LengthCase{{}, 600},  // the default: 10 virtual seconds
                                           LengthCase{{"--frames", "0"}, 0}, LengthCase{{"--seconds", "0"}, 0},
                                           LengthCase{{"--frames", "0", "--seconds", "5"}, 0},
                                           LengthCase{{"--frames", "7"}, 7},
                                           LengthCase{{"--seconds", "0.5", "--frames", "100"}, 30},
                                           LengthCase{{"--seconds", "1", "--dt", "0.25"}, 4}));

}  // namespace

namespace {

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before a program run can read it.
void WriteFile(const std::filesystem::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// Opening the trace for writing would empty the file the run reads from, so the run must refuse
// before it touches the trace. The test tries this with the input script and with the config file.
TEST_F(SimCommandTest, RefusesATraceOverItsOwnInputs) {
    const auto script = dir.Path() / "touches.json", config = dir.Path() / "run.json";
    const std::string scriptText = R"({"events": [{"t": 0.1, "quit": true}]})";
    WriteFile(script, scriptText);
    WriteFile(config, "{}");
    // The same file under another spelling is still the same file.
    const std::string sameScript = (dir.Path() / "." / "touches.json").string();
    // The first pair differs only in how the path is written, so comparing the two strings would
    // not find the clash. The second pair uses identical text.
    for (const auto& [args, option] :
         std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--input", script.string(), "--trace", sameScript}, "--input"},
             {{"--config", config.string(), "--trace", config.string()}, "--config"}}) {
        const LancerRun run = Sim(args);
        EXPECT_NE(run.exitCode, 0) << run.Both();
        EXPECT_NE(run.err.find("names the " + option + " file"), std::string::npos) << run.Both();
    }
    // The contents are compared after both runs, because an error message that came after the file
    // had been truncated would be too late.
    EXPECT_EQ(ReadText(script), scriptText);
    EXPECT_EQ(ReadText(config), "{}");
}

// On Linux /dev/full opens normally and fails writes with "no space left", so this reaches the
// path where writing fails, not opening. The second run has the same length and an ordinary file,
// which shows that the failure came from the trace target.
TEST_F(SimCommandTest, AFailedTraceWriteFailsTheRun) {
    const LancerRun full = Sim({"--frames", "30", "--trace", "/dev/full"});
    EXPECT_NE(full.exitCode, 0) << full.Both();
    EXPECT_NE(full.err.find("writing the trace file /dev/full failed"), std::string::npos) << full.Both();

    const auto trace = dir.Path() / "run.jsonl";
    const LancerRun written = Sim({"--frames", "30", "--trace", trace.string()});
    EXPECT_EQ(written.exitCode, 0) << written.Both();
    EXPECT_FALSE(ReadText(trace).empty());
}

}  // namespace

namespace {

// The option is tried as two words and with an equals sign, and with two different commands,
// because the check must not depend on either. RunLancer is called directly since the fixture's
// helper would add a valid --data-dir.
TEST(LancerCommandLine, AnEmptyDataDirIsRefusedWhateverTheCommand) {
    TempDir scratch;
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--data-dir", "", "events", "--summary"}, {"--data-dir=", "events"}, {"--data-dir", "", "sim", "--frames", "1"}}) {
        const LancerRun run = RunLancer(args, scratch.Path());
        EXPECT_NE(run.exitCode, 0) << run.Both();
        EXPECT_NE(run.err.find("--data-dir: expected a folder; found an empty name"), std::string::npos) << run.Both();
    }
}

}  // namespace
