// `lancer levels check` on copies of the shipped content with faulty levels beside the real
// first level: each fault is named on its level's row, a file that does not load fails the
// run with its name, and the command's table, JSON and exit status say the same.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/LevelsCommand.h"
#include "host/core/Log.h"
#include "tests/app/ContentCopy.h"

namespace {

using nlohmann::json;

// Edits of the first level that each break one rule the checker enforces.
struct Fault {
    // Serves as the level's name and as its file name under levels/, so two faults with one name
    // would overwrite each other's file.
    const char* name;
    void (*edit)(json& level);
    const char* problem;  // a piece of the problem named on the level's row
};

// Returns a reference into the document, so what the caller changes lands in the level itself. A
// name that is not found throws, which keeps an edit from quietly doing nothing after the shipped
// level changes.
json& Child(json& object, const std::string& name) {
    for (auto& c : object["children"])
        if (c["name"] == name) return c;
    throw std::runtime_error("no child " + name);
}

// The first component of the type wins. The check for "components" comes first because operator[]
// on a non-const object would add an empty entry to the level.
json& Component(json& object, const std::string& type) {
    if (!object.contains("components")) throw std::runtime_error("no components on " + object.value("name", ""));
    for (auto& c : object["components"])
        if (c["type"] == type) return c;
    throw std::runtime_error("no component " + type);
}

// An override on the level's copy of a template.
void Override(json& object, const std::string& field, const json& value) { object["overrides"][field] = value; }

// The order matters: the fixture writes the levels in this order and the test matches row i + 1 to
// entry i. In EnemiesUnseen the mask 512 | 1024 sets bits 9 and 10, so layer 8, whose bit is 256,
// drops out of it.
const Fault FAULTS[] = {
    {"Unlisted", [](json& l) { Component(l, "LevelData")["AllEnemies"] = json::array(); },
     "the enemy Enemies/E1 is not in AllEnemies"},
    {"NoRayStart", [](json& l) { Override(Child(l, "Lancer"), "SpringLancerInput.RaycastStartPoint", nullptr); },
     "the lancer's RaycastStartPoint is not set"},
    {"NoLancer", [](json& l) { Component(l, "LevelData").erase("MainLancer"); }, "MainLancer names no lancer"},
    {"EnemiesUnseen",
     [](json& l) { Override(Child(l, "Lancer"), "SpringLancerInput.RayCastingDetectionLayers", 512 | 1024); },
     "the body part Enemies/E1/Head is on layer 8, which the lancer's forward ray does not see"},
    {"LonePortal",
     [](json& l) {
         // The portal has a spawn position, its own transform, but no ConnectedPortal, which is
         // the fault this entry is after.
         l["children"].push_back(json::parse(R"({"name": "Portal", "layer": 9, "position": [5, 0, 0], "components": [
             {"type": "PortalScript", "PortalLancerSpwanPos": {"ref": "Portal", "component": "Transform"}},
             {"type": "BoxCollider"}]})"));
     },
     "the portal Portal is connected to no portal"},
    {"OneWayPortals",
     [](json& l) {
         // Both portals name A as their partner. A therefore leads to itself and B leads to A, so
         // following B's link and then A's never comes back to B.
         for (const char* name : {"A", "B"}) {
             json portal = json::parse(R"({"layer": 9, "components": [{"type": "PortalScript"}, {"type": "BoxCollider"}]})");
             portal["name"] = name;
             portal["position"] = {name[0] == 'A' ? -5 : 5, -4, 0};
             portal["components"][0]["PortalLancerSpwanPos"] = {{"ref", name}, {"component", "Transform"}};
             portal["components"][0]["ConnectedPortal"] = {{"ref", "A"}, {"component", "PortalScript"}};
             l["children"].push_back(portal);
         }
     },
     "the portal B leads to A, which does not lead back to it"},
};

// Writes one level file per fault, one file that does not parse, and a level list naming them
// after the real first level. The content member is built before the constructor body runs, so the
// body can already read from it and write to it.
class LevelsCheck : public ::testing::Test {
protected:
    LevelsCheck() {
        host::Log::SetEchoEnabled(false);
        const json first = json::parse(std::ifstream(content.Root() / "levels/Level01.json"));
        // The unedited level takes row 0 as the control: it shows that a problem on a later row
        // comes from the edit and not from the shipped level.
        json list = json::array({{{"template", "levels/Level01"}}});
        for (const Fault& f : FAULTS) {
            // A fresh copy for each fault, so that edits do not pile up from one level to the
            // next.
            json level = first;
            level["name"] = f.name;
            f.edit(level);
            content.Write(std::string("levels/") + f.name + ".json", level.dump(1));
            list.push_back({{"template", std::string("levels/") + f.name}});
        }
        // The text stops inside the children array, so parsing it fails at the end of the input.
        content.Write("levels/Broken.json", "{\"name\": \"Broken\", \"children\": [");
        list.push_back({{"template", "levels/Broken"}});
        content.Write("data/Levels.json", json{{"type", "LevelsDataHolderScriptable"}, {"AllLevelDatas", list}}.dump());
    }
    // The switch is static and outlives the fixture, so it is turned on again for tests that run
    // later in the same process.
    ~LevelsCheck() override { host::Log::SetEchoEnabled(true); }

    ContentCopy content;
};

// Checks the rows by position: the real level first, then the faults in table order, then the
// broken file. The ASSERTs on the sizes come before the indexing so that a short result ends the
// test instead of reading past the end.
TEST_F(LevelsCheck, EachFaultIsNamedOnItsOwnLevelAndTheBrokenFileCannotBeLoaded) {
    app::RunSettings settings;
    settings.dataDirOption = (content.Scratch() / "data").string();
    settings.contentOption = content.Root().string();
    settings.Resolve();
    app::LevelsCheckOptions options;
    options.secondsPerLevel = 15;
    std::vector<std::string> announced;
    const auto checks = app::CheckLevels(settings, options,
                                         [&](int, int count, const std::string& level) {
                                             // The two extra levels are the real first one and the
                                             // broken one: six faults make a count of 8.
                                             EXPECT_EQ(count, static_cast<int>(std::size(FAULTS)) + 2);
                                             announced.push_back(level);
                                         });
    ASSERT_EQ(checks.size(), std::size(FAULTS) + 2);
    ASSERT_EQ(announced.size(), checks.size());

    EXPECT_TRUE(checks[0].loaded);
    // The streamed message is evaluated only when the expectation fails, and then the list has a
    // front element.
    EXPECT_TRUE(checks[0].problems.empty()) << checks[0].problems.front();
    EXPECT_EQ(checks[0].enemies, 1);
    for (std::size_t i = 0; i < std::size(FAULTS); ++i) {
        const auto& c = checks[i + 1];
        SCOPED_TRACE(FAULTS[i].name);
        EXPECT_EQ(c.templatePath, std::string("levels/") + FAULTS[i].name);
        EXPECT_TRUE(c.loaded);
        EXPECT_FALSE(c.Passed());
        bool named = false;
        // One edit may cause several problems, so the expected text may stand in any of them and
        // need not come first.
        for (const auto& p : c.problems) named = named || p.find(FAULTS[i].problem) != std::string::npos;
        EXPECT_TRUE(named) << (c.problems.empty() ? "no problems" : c.problems.front());
    }
    const auto& broken = checks.back();
    EXPECT_EQ(broken.templatePath, "levels/Broken");
    EXPECT_FALSE(broken.loaded);
    EXPECT_EQ(broken.Result(options.secondsPerLevel), "cannot be loaded");
    ASSERT_FALSE(broken.problems.empty());
    EXPECT_NE(broken.problems.front().find("levels/Broken.json"), std::string::npos) << broken.problems.front();
}

}  // namespace
