// The config file and --set: one rule for every member. Problems name the file (or --set) and
// the member's path; unknown members are warned about and ignored; wrong values are refused,
// all of them at once, wherever they are written.

#include <gtest/gtest.h>

#include <fstream>

#include "tests/app/LancerRun.h"
#include "tests/prefs/TempDir.h"

namespace {

// Each case is one run of the program: a config text and optional --set values go in, an exit
// result and pieces of stderr come out. The test writes the text to a file in a temporary
// directory, builds the command line, runs a single frame and compares. Warnings and refusals
// share this path and differ only in whether the run is expected to succeed.
struct ConfigCase {
    const char* name;
    const char* config;               // the file's text
    std::vector<std::string> sets;    // --set values
    bool runs;                        // exit code 0
    std::vector<std::string> said;    // each found in stderr
};

class ConfigRule : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(ConfigRule, NamesEveryProblemWithItsPlace) {
    TempDir dir;
    const auto file = dir.Path() / "run.json";
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the program reads it.
    std::ofstream(file) << GetParam().config;
    std::vector<std::string> args{"--data-dir", (dir.Path() / "data").string(), "sim", "--frames", "1",
                                  "--config", file.string()};
    // Every value becomes two arguments, the flag and then its path=value text.
    for (const std::string& s : GetParam().sets) args.insert(args.end(), {"--set", s});
    const LancerRun run = RunLancer(args, dir.Path());
    // Only zero or non-zero matters here, so a case does not pin a particular failure code.
    EXPECT_EQ(run.exitCode == 0, GetParam().runs) << run.Both();
    // Pieces are searched for separately and in no order, so other output may stand between them;
    // an empty list leaves only the exit code checked.
    for (const std::string& text : GetParam().said) EXPECT_NE(run.err.find(text), std::string::npos) << text << "\n" << run.Both();
}

// Shared by the three cases that give the same bad value under "device", under "set" and on the
// command line: the reason must stay identical while the place before it changes.
const std::string FACT = "device fact \"systemMemoryMB\" expects a whole number from 0 to 2147483647, found \"x\" (string)";

INSTANTIATE_TEST_SUITE_P(
    Members, ConfigRule,
    ::testing::Values(
        ConfigCase{"UnknownTopLevelMemberIsWarned", R"({"devices": {}})", {}, true,
                   {"run.json: devices: unknown member ignored (known: device, sandbox, set, screen)"}},
        ConfigCase{"UnknownScreenMemberIsWarned", R"({"screen": {"dpi": 320, "colour": 1}})", {}, true,
                   {"run.json: screen.colour: unknown member ignored"}},
        ConfigCase{"UnknownSandboxMembersAreWarned", R"({"sandbox": {"adjust": {"verificaton": {}}, "gameanalytic": {}}})", {}, true,
                   {"run.json: sandbox.adjust.verificaton: unknown member ignored", "run.json: sandbox.gameanalytic: unknown member ignored"}},
        ConfigCase{"UnknownDeviceFactIsWarned", R"({"device": {"memory": 1}})", {}, true,
                   {"run.json: device.memory: unknown device fact \"memory\""}},
        ConfigCase{"BadScreenValueNamesTheFile", R"({"screen": {"dpi": "x"}})", {}, false,
                   {"run.json: screen.dpi: expected a number of dots per inch greater than 0; found the text \"x\""}},
        ConfigCase{"ScreenSizeOutOfRange", R"({"screen": {"width": 1e10, "height": 0.5}})", {}, false,
                   {"run.json: screen.width: expected a whole number", "run.json: screen.height: expected a whole number"}},
        ConfigCase{"BadDeviceValueUnderDevice", R"({"device": {"systemMemoryMB": "x"}})", {}, false, {"run.json: device.systemMemoryMB: " + FACT}},
        ConfigCase{"BadDeviceValueUnderSet", R"({"set": {"device.systemMemoryMB": "x"}})", {}, false,
                   {"run.json: set.device.systemMemoryMB: " + FACT}},
        ConfigCase{"BadDeviceValueOnTheCommandLine", "{}", {"device.systemMemoryMB=x"}, false, {"--set device.systemMemoryMB: " + FACT}},
        ConfigCase{"BadSandboxValue", R"({"sandbox": {"adjust": {"verification": {"code": "x"}}}})", {}, false,
                   {"run.json: sandbox.adjust.verification.code: expected an integer"}},
        ConfigCase{"EveryRefusalAtOnce", R"({"device": {"processorCount": 0}, "screen": {"dpi": -1}})", {"device.version=3"}, false,
                   {"run.json: device.processorCount:", "run.json: screen.dpi:", "--set device.version:"}},
        ConfigCase{"NumberTooLargeIsALocatedError", "{\"device\":\n  {\"systemMemoryMB\": 1e999}}", {}, false,
                   {"run.json: line 2, column ", ": not valid JSON: number overflow parsing '1e999'"}},
        ConfigCase{"SoundValuesRun", R"({"device": {"systemMemoryMB": 2048}, "screen": {"width": 720, "height": 1280, "safeArea": [0, 0, 720, 1200]}})",
                   {"device.deviceType=Handheld"}, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
