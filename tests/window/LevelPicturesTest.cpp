// `lancer levels check --pictures DIR` run in process as the program runs it, on a copy of the
// content that lists a few shipped levels: one picture per level, named after it, taken while
// the bot's first touch aims (the aim line drawn along the turned lancer's heading), and the
// check's results the same as without pictures. Where none can be taken the levels are still
// checked, and the exit status says the pictures are missing.

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/LevelsCommand.h"
#include "host/math/Math.h"
#include "tests/app/ContentCopy.h"
#include "tests/window/WindowedRun.h"

namespace {

using nlohmann::json;

struct CommandRun {
    int exitCode = 0;
    std::string out, err;
    std::string Both() const { return "stdout:\n" + out + "stderr:\n" + err; }
};

// The command as the program's main() builds and runs it, its streams captured.
CommandRun RunLevelsCheck(const std::filesystem::path& dataDir, std::vector<std::string> args) {
    CLI::App root{"lancer", "lancer"};
    root.require_subcommand(1);
    app::RunSettings settings;
    settings.dataDirOption = dataDir.string();
    std::ostringstream out, err;
    app::AddLevelsCommand(root, settings, out, err);
    args.insert(args.begin(), {"levels", "check"});
    std::reverse(args.begin(), args.end());  // CLI11 takes a vector last argument first
    CommandRun run;
    try {
        root.parse(args);
    } catch (const CLI::ParseError& e) {
        run.exitCode = e.get_exit_code();
    }
    run.out = out.str();
    run.err = err.str();
    return run;
}

// The share of points along a segment (window pixels) that have a pixel passing `test` within
// `reach` pixels across, on their row: a line a pixel or two wide, anti-aliased.
template <class Test>
double ShareAlong(const host::Picture& p, host::Vector2 from, host::Vector2 to, int reach, Test test) {
    const int steps = std::max(1, int(std::ceil(std::abs(to.y - from.y))));
    int found = 0;
    for (int i = 0; i <= steps; ++i) {
        const host::Vector2 at = from + (to - from) * (float(i) / float(steps));
        const int y = int(std::lround(at.y)), x = int(std::lround(at.x));
        bool hit = false;
        for (int dx = -reach; dx <= reach && !hit; ++dx)
            hit = x + dx >= 0 && x + dx < p.width && y >= 0 && y < p.height && test(p.At(x + dx, y));
        found += hit;
    }
    return double(found) / double(steps + 1);
}

// The shipped levels the copy lists, in order, and what each one's picture must show: its file
// and where the aim line runs from the lancer's tip to just short of the enemy it points at (the
// aim line takes the enemy colour). The first level comes twice: the second picture of a name
// takes the level's number.
struct Pictured {
    const char* level;
    const char* picture;
    host::Vector2 tip, nearEnemy;
};
const Pictured LEVELS[] = {
    {"levels/Level01", "Level01.png", {268, 760}, {264, 375}},  // straight up at the one enemy
    {"levels/Level08", "Level08.png", {275, 760}, {316, 375}},  // turned right of straight up
    {"levels/Level01", "Level01-3.png", {268, 760}, {264, 375}},
};

class LevelPictures : public ::testing::Test {
protected:
    LevelPictures() {
        host::Log::SetEchoEnabled(false);
        json list = json::array();
        for (const Pictured& p : LEVELS) list.push_back({{"template", p.level}});
        content.Write("data/Levels.json", json{{"type", "LevelsDataHolderScriptable"}, {"AllLevelDatas", list}}.dump());
    }
    ~LevelPictures() override { host::Log::SetEchoEnabled(true); }

    std::vector<std::string> Args(std::vector<std::string> more) const {
        std::vector<std::string> args = {"--content", content.Root().string()};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    std::filesystem::path Data() const { return content.Scratch() / "data"; }
    std::filesystem::path Folder() const { return content.Scratch() / "pictures"; }

    ContentCopy content;
};

TEST_F(LevelPictures, EachLevelIsPicturedWhileTheBotsFirstTouchAimsAndPlaysAsItDoesWithout) {
    const CommandRun with = RunLevelsCheck(Data(), Args({"--json", "--pictures", Folder().string()}));
    ASSERT_EQ(with.exitCode, 0) << with.Both();
    const CommandRun without = RunLevelsCheck(Data(), Args({"--json"}));
    ASSERT_EQ(without.exitCode, 0) << without.Both();

    json pictured = json::parse(with.out), plain = json::parse(without.out);
    ASSERT_EQ(pictured["levels"].size(), std::size(LEVELS));
    for (std::size_t i = 0; i < std::size(LEVELS); ++i) {
        SCOPED_TRACE(LEVELS[i].picture);
        json& row = pictured["levels"][i];
        EXPECT_EQ(row["picture"], LEVELS[i].picture);
        EXPECT_TRUE(plain["levels"][i]["picture"].is_null());
        // Drawing the picture changed nothing the bot played: the same touches and seconds.
        row.erase("picture");
        plain["levels"][i].erase("picture");
        EXPECT_EQ(row, plain["levels"][i]);
    }

    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(Folder())) written.push_back(entry.path().filename().string());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"Level01-3.png", "Level01.png", "Level08.png"}));

    std::vector<Shot> shots;
    for (const Pictured& p : LEVELS)
        shots.push_back({p.picture, 0,
                         {{"the lancer", 258, 780, 20, 60, Orange, 0.25},
                          {"the level label", 200, 25, 140, 40, Bright, 0.05}}});
    CheckShots(Folder(), shots);
    for (const Pictured& p : LEVELS) {
        SCOPED_TRACE(p.picture);
        auto picture = host::ReadPng(Folder() / p.picture);
        ASSERT_TRUE(picture);
        EXPECT_GE(ShareAlong(*picture, p.tip, p.nearEnemy, 3, Red), 0.95) << "the aim line is not along the heading";
    }
}

// Where no picture can be taken the check still runs and prints its table as always; the
// reason is one line, and the exit status is 1 because what was asked for is missing.
struct NoPictures {
    const char* name;
    void (*prepare)(const std::filesystem::path& folder);
    const char* reason;
};
const NoPictures NO_PICTURES[] = {
    {"NoDisplay", [](const std::filesystem::path&) { unsetenv("DISPLAY"), unsetenv("WAYLAND_DISPLAY"); }, "no display"},
    {"FolderIsAFile", [](const std::filesystem::path& folder) { std::ofstream(folder) << "a file"; }, "cannot be made"},
};

class LevelPicturesMissing : public LevelPictures, public ::testing::WithParamInterface<NoPictures> {};

TEST_P(LevelPicturesMissing, TheLevelsAreCheckedAnywayAndTheExitStatusSaysThePicturesAreMissing) {
    const char* display = std::getenv("DISPLAY");
    const std::optional<std::string> saved = display ? std::optional<std::string>(display) : std::nullopt;
    GetParam().prepare(Folder());
    const CommandRun run = RunLevelsCheck(Data(), Args({"--pictures", Folder().string()}));
    if (saved) setenv("DISPLAY", saved->c_str(), 1);

    EXPECT_EQ(run.exitCode, 1) << run.Both();
    EXPECT_NE(run.out.find("3 of 3 levels passed"), std::string::npos) << run.Both();
    const std::string line = std::string("levels check: no pictures: ");
    const auto said = run.err.find(line);
    ASSERT_NE(said, std::string::npos) << run.Both();
    EXPECT_EQ(run.err.find(line, said + 1), std::string::npos) << "said more than once:\n" << run.err;
    const std::string rest = run.err.substr(said, run.err.find('\n', said) - said);
    EXPECT_NE(rest.find(GetParam().reason), std::string::npos) << rest;
    EXPECT_NE(rest.find("checking the levels without them"), std::string::npos) << rest;
    EXPECT_EQ(run.err.find("no picture of"), std::string::npos) << "a line for each level as well:\n" << run.err;
    EXPECT_FALSE(std::filesystem::is_directory(Folder())) << "a folder of no pictures was left behind";
}

INSTANTIATE_TEST_SUITE_P(LevelsCheck, LevelPicturesMissing, ::testing::ValuesIn(NO_PICTURES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
