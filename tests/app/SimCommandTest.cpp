// `lancer sim` options: what a run's length and frame time accept, and what ends a run.

#include <gtest/gtest.h>

#include <regex>

#include "tests/app/LancerRun.h"
#include "tests/prefs/TempDir.h"

namespace {

class SimCommandTest : public ::testing::Test {
protected:
    LancerRun Sim(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data-dir", (dir.Path() / "data").string(), "sim"});
        return RunLancer(args, dir.Path());
    }
    // The frame count of the summary line, or -1.
    static long FramesRun(const LancerRun& run) {
        std::smatch m;
        if (!std::regex_search(run.out, m, std::regex("lancer sim: (\\d+) frames"))) return -1;
        return std::stol(m[1]);
    }

    TempDir dir;
};

struct RefusedCase {
    std::vector<std::string> args;
    std::string message;
};

class SimRefuses : public SimCommandTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(SimRefuses, NamesTheExpectedValue) {
    const LancerRun run = Sim(GetParam().args);
    EXPECT_NE(run.exitCode, 0) << run.Both();
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.Both();
    // The bound is printed as people write it, not as DBL_MAX's 309 digits.
    EXPECT_EQ(run.err.find("1797693134862315"), std::string::npos) << run.err;
}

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

struct LengthCase {
    std::vector<std::string> args;
    long frames;
};

class SimLength : public SimCommandTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(SimLength, EndsAtTheFirstLimit) {
    const LancerRun run = Sim(GetParam().args);
    ASSERT_EQ(run.exitCode, 0) << run.Both();
    EXPECT_EQ(FramesRun(run), GetParam().frames) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Limits, SimLength,
                         ::testing::Values(LengthCase{{}, 600},  // the default: 10 virtual seconds
                                           LengthCase{{"--frames", "0"}, 0}, LengthCase{{"--seconds", "0"}, 0},
                                           LengthCase{{"--frames", "0", "--seconds", "5"}, 0},
                                           LengthCase{{"--frames", "7"}, 7},
                                           LengthCase{{"--seconds", "0.5", "--frames", "100"}, 30},
                                           LengthCase{{"--seconds", "1", "--dt", "0.25"}, 4}));

}  // namespace
