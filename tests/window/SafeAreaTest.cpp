// The config's screen emulating a phone: a notch and a home indicator kept out of the safe
// area at whatever size the window has, from the config file and --set alike.

#include <gtest/gtest.h>

#include <fstream>

#include "app/RunSettings.h"
#include "app/Session.h"
#include "host/core/Log.h"
#include "host/ui/Screen.h"
#include "tests/app/ShippedContentRun.h"
#include "tests/prefs/TempDir.h"

namespace {

// One screen set-up and the safe area it must give. The rectangle is in pixels with y counted from
// the bottom: a notch lowers the height, a home indicator raises y and lowers the height too.
struct SafeAreaCase {
    const char* name;
    std::vector<std::string> sets;
    int width, height;  // the window's surface
    host::Rect expected;
};

class SafeArea : public ::testing::TestWithParam<SafeAreaCase> {
protected:
    // The settings come back unresolved; a test calls Resolve itself, which is where bad values
    // throw.
    app::RunSettings Settings(const std::vector<std::string>& sets) {
        app::RunSettings settings = ShippedContentSettings(dir.Path() / "data");
        settings.sets = sets;
        return settings;
    }
    TempDir dir;
};

TEST_P(SafeArea, FollowsTheWindowsSize) {
    host::Log::SetEchoEnabled(false);
    app::RunSettings settings = Settings(GetParam().sets);
    settings.Resolve();
    app::Session session(settings);
    // The insets are set before the size is known, so the area has to be worked out from the size
    // given here.
    session.SetScreenSize(GetParam().width, GetParam().height);
    const host::Rect area = host::Screen::safeArea();
    EXPECT_EQ(host::Screen::width(), GetParam().width);
    EXPECT_FLOAT_EQ(area.x, GetParam().expected.x);
    EXPECT_FLOAT_EQ(area.y, GetParam().expected.y);
    EXPECT_FLOAT_EQ(area.width, GetParam().expected.width);
    EXPECT_FLOAT_EQ(area.height, GetParam().expected.height);
}

// With both insets on 960 pixels, y is 40 and the height 960 - 80 - 40 = 840. Two insets of 700
// overlap: the top edge falls at 960 - 700 = 260, y is held there and the height is 0, not
// negative. In the last case the given area reaches up to 920, past the 880 the notch would allow,
// so the notch has no say.
INSTANTIATE_TEST_SUITE_P(
    Screen, SafeArea,
    ::testing::Values(
        SafeAreaCase{"WholeScreenByDefault", {}, 540, 960, {0, 0, 540, 960}},
        // The top 80 pixels of a 2400-pixel screen: the safe area ends at 2320.
        SafeAreaCase{"Notch", {"screen.notch=80"}, 1080, 2400, {0, 0, 1080, 2320}},
        SafeAreaCase{"NotchAndHomeIndicator", {"screen.notch=80", "screen.homeIndicator=40"}, 540, 960, {0, 40, 540, 840}},
        SafeAreaCase{"InsetsTallerThanTheScreenLeaveNothing", {"screen.notch=700", "screen.homeIndicator=700"}, 540, 960, {0, 260, 540, 0}},
        SafeAreaCase{"AnExplicitSafeAreaWins", {"screen.notch=80", "screen.safeArea=[10,20,500,900]"}, 540, 960, {10, 20, 500, 900}}),
    [](const auto& info) { return std::string(info.param.name); });

// One value has the wrong type and comes from the file, the other is a negative number from --set.
// Both must appear in a single exception, so resolving may not stop at the first bad value.
TEST(SafeAreaSettings, BadInsetsAreRefusedWithWhereTheyCameFrom) {
    TempDir dir;
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // Resolve reads it.
    std::ofstream(dir.Path() / "run.json") << R"({"screen": {"notch": "big"}})";
    app::RunSettings settings = ShippedContentSettings(dir.Path() / "data");
    settings.configFile = (dir.Path() / "run.json").string();
    settings.sets = {"screen.homeIndicator=-3"};
    try {
        settings.Resolve();
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("run.json: screen.notch: expected a number of pixels"), std::string::npos) << message;
        EXPECT_NE(message.find("--set screen.homeIndicator: expected a number of pixels"), std::string::npos) << message;
    }
}

}  // namespace
