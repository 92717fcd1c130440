// `lancer sim --input` on the shipped first level: a drag turns the lancer, lifting the finger
// launches it, and past the enemy it flies into the playing area's exit, which puts it back
// where it stood.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/RunSettings.h"
#include "app/SimCommand.h"
#include "host/core/Log.h"
#include "tests/app/ShippedContentRun.h"
#include "tests/prefs/TempDir.h"

namespace {

TEST(LancerDrag, ADragToTheRightTurnsTheLancerClockwiseAndTheReleaseLaunchesIt) {
    host::Log::SetEchoEnabled(false);
    TempDir dir;
    const auto input = dir.Path() / "drag.json";
    // Well after the start-up, when the first level takes touches.
    std::ofstream(input) << R"({"events": [
      {"t": 12.0, "touch": {"finger": 0, "phase": "began", "x": 540, "y": 600}},
      {"t": 12.1, "touch": {"finger": 0, "phase": "moved", "x": 640, "y": 600}},
      {"t": 12.2, "touch": {"finger": 0, "phase": "moved", "x": 740, "y": 600}},
      {"t": 12.3, "touch": {"finger": 0, "phase": "moved", "x": 840, "y": 600}},
      {"t": 12.6, "touch": {"finger": 0, "phase": "ended"}}]})";
    app::RunSettings settings = ScratchSettings(dir.Path());
    app::SimOptions options;
    options.seconds = 14;
    options.inputFile = input.string();
    ASSERT_EQ(app::RunSim(settings, options), 0);

    std::vector<nlohmann::json> lancer;
    bool tutorialHidden = false;
    for (auto r : AllTraceRecords(settings.traceFile)) {
        if (r["k"] == "lancer") lancer.push_back(r);
        if (r["k"] == "ui" && r.value("object", "").ends_with("Tutorial") && r["op"] == "hide") tutorialHidden = true;
    }
    ASSERT_EQ(lancer.size(), 5u);
    EXPECT_EQ(lancer[0]["value"], "Aim");
    EXPECT_EQ(lancer[1]["value"], "Moving");
    ASSERT_EQ(lancer[2]["op"], "launch");
    const float heading = lancer[2]["heading"];
    EXPECT_GT(heading, 300) << "turned right from straight up";
    EXPECT_LT(heading, 350);
    EXPECT_EQ(lancer[3]["value"], "Idle");
    ASSERT_EQ(lancer[4]["op"], "respawn");
    EXPECT_EQ(lancer[4]["position"], nlohmann::json::array({0.0, -12.0, 0.0})) << "back where the level put it";
    EXPECT_TRUE(tutorialHidden);
}

}  // namespace
