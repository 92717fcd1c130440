// Which level of a level list holds the most objects: counted through the templates its
// objects are copies of, named by its place in the list even where an entry does not load,
// and only among the levels a caller accepts.

#include <gtest/gtest.h>

#include <functional>

#include "app/HeaviestLevel.h"
#include "app/Session.h"
#include "host/core/Log.h"
#include "host/core/Object.h"
#include "tests/app/ContentCopy.h"

namespace {

// A level of two objects below its root, one of four, and one whose only child is a copy of a
// template of five objects: the heaviest only when the copy is counted whole.
constexpr const char* CLUSTER = R"({"name": "Cluster", "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}, {"name": "D"}]})";
constexpr const char* FEW = R"({"name": "Few", "children": [{"name": "A"}, {"name": "B"}]})";
constexpr const char* FLAT = R"({"name": "Flat", "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}, {"name": "D"}]})";
constexpr const char* NESTED = R"({"name": "Nested", "children": [{"name": "Copy", "instance": "templates/Cluster"}]})";
// The first entry names a file that is not there.
constexpr const char* LIST = R"({"type": "LevelsDataHolderScriptable", "AllLevelDatas": [
    {"template": "levels/Missing"}, {"template": "levels/Few"}, {"template": "levels/Flat"}, {"template": "levels/Nested"}]})";

struct Case {
    const char* name;
    std::function<bool(const host::Object&)> accept;
    int index;
    std::size_t objects;
};
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class HeaviestLevelOf : public ::testing::TestWithParam<Case> {
protected:
    HeaviestLevelOf() {
        host::Log::SetEchoEnabled(false);
        content.Write("templates/Cluster.json", CLUSTER);
        content.Write("levels/Few.json", FEW);
        content.Write("levels/Flat.json", FLAT);
        content.Write("levels/Nested.json", NESTED);
        content.Write("data/Levels.json", LIST);
        settings.contentOption = content.Root().string();
        settings.dataDirOption = (content.Scratch() / "data").string();
        settings.Resolve();
    }
    ~HeaviestLevelOf() override { host::Log::SetEchoEnabled(true); }
    ContentCopy content;
    app::RunSettings settings;
};

TEST_P(HeaviestLevelOf, ALevelList) {
    app::Session session(settings);
    const app::HeaviestLevel found = app::FindHeaviestLevel(session.Host(), GetParam().accept);
    EXPECT_EQ(found.index, GetParam().index);
    EXPECT_EQ(found.objects, GetParam().objects);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, HeaviestLevelOf,
    ::testing::Values(Case{"Any", {}, 3, 6},
                      Case{"AllButTheNestedOne", [](const host::Object& root) { return root.name != "Nested"; }, 2, 5},
                      Case{"None", [](const host::Object&) { return false; }, -1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
