// The level order: which template each level number plays, from the remote text, the built-in
// one or none, and what a bad text does.

#include <gtest/gtest.h>

#include "feedback/GameDebugs.h"
#include "game/GameLevelOrderHelper.h"
#include "game/LevelsDataHolderScriptable.h"
#include "tests/core/CoreTestSupport.h"

namespace {

using lancer::LevelsDataHolderScriptable;

// Ten empty templates, L0 to L9, and a list naming them in that order are written as content files
// and loaded through the real content loader. A template's number therefore equals its place in
// the list, which lets the tests compare plain numbers.
class LevelOrder : public coretest::HostTest {
protected:
    LevelOrder() {
        std::string list;
        for (int i = 0; i < 10; ++i) {
            dir.Write("levels/L" + std::to_string(i) + ".json",
                      R"({"name": "L)" + std::to_string(i) + R"(", "components": []})");
            list += (i ? ", " : "") + std::string(R"({"template": "levels/L)") + std::to_string(i) + "\"}";
        }
        dir.Write("data/Levels.json", R"({"type": "LevelsDataHolderScriptable", "AllLevelDatas": [)" + list + "]}");
        Start();
        levels = H().Content().Load<LevelsDataHolderScriptable>("data/Levels");
    }
    // The template index each level number plays.
    std::vector<int> Played(std::initializer_list<int> numbers) {
        std::vector<int> out;
        for (int n : numbers) {
            auto t = levels->GetLevelByIndex(n);
            // Reads the number back from the path: "levels/L7" gives 7. A level without a template
            // becomes -1, which no expected list contains.
            out.push_back(t ? std::stoi(t->Path().substr(t->Path().rfind('L') + 1)) : -1);
        }
        return out;
    }
    // The text object is gone once this returns, so later checks rest on what the holder took from
    // it during the call.
    void Apply(const char* text) {
        host::TextAsset order{text};
        levels->LoadLevelOverriderOrder(&order);
    }
    std::shared_ptr<LevelsDataHolderScriptable> levels;
};

TEST_F(LevelOrder, TemplatesFollowTheOrderCyclicallyAndEachEntryWrapsIntoTheTemplateCount) {
    ASSERT_EQ(levels->AllLevelDatas.size(), 10u);
    struct Case {
        const char* text;
        std::initializer_list<int> numbers;
        std::vector<int> templates;
    };
    // With [3,1,2], level 3 wraps to entry 0 and plays template 3. Entry 12 wraps over ten
    // templates to 2. With an empty list, a missing key or an empty text, the level number itself
    // wraps: 13 plays 3.
    const Case cases[] = {
        {R"({"LevelOrder":[3,1,2]})", {0, 1, 2, 3, 4}, {3, 1, 2, 3, 1}},
        {R"({"LevelOrder":[12]})", {0, 1, 7}, {2, 2, 2}},
        {R"({"LevelOrder":[]})", {0, 13}, {0, 3}},
        {R"({"Other":[5]})", {13}, {3}},
        {"", {13}, {3}},
    };
    for (const auto& c : cases) {
        Apply(c.text);
        EXPECT_EQ(Played(c.numbers), c.templates) << c.text;
    }
}

TEST_F(LevelOrder, NoTextObjectLeavesNoOrder) {
    Apply(R"({"LevelOrder":[3]})");
    levels->LoadLevelOverriderOrder(nullptr);
    EXPECT_FALSE(levels->levelOrder);
    EXPECT_EQ(Played({13}), std::vector<int>{3});
}

TEST_F(LevelOrder, BadTextsAreReportedOnceAndTheDesignOrderIsPlayed) {
    for (const char* text : {"{not json", R"({"LevelOrder": "3,1"})", R"({"LevelOrder":[2,-1]})"}) {
        log.lines.clear();
        // A good order goes in first, so the bad text has to drop it: level 0 must play template 0
        // again, not 5. One negative entry rejects the whole list, including its valid 2.
        Apply(R"({"LevelOrder":[5]})");
        Apply(text);
        EXPECT_FALSE(levels->levelOrder) << text;
        EXPECT_EQ(Played({0, 13}), (std::vector<int>{0, 3})) << text;
        int reported = 0;
        for (const auto& line : log.lines) reported += line.level != host::LogLevel::Info;
        EXPECT_EQ(reported, 1) << text;
    }
}

TEST_F(LevelOrder, ANegativeLevelNumberStillNamesATemplate) {
    // A plain C++ remainder would stay negative here. Without an order -2 wraps to 8 of ten; with
    // three entries -1 wraps to the last one, template 2.
    EXPECT_EQ(Played({-2}), std::vector<int>{8});
    Apply(R"({"LevelOrder":[3,1,2]})");
    EXPECT_EQ(Played({-1}), std::vector<int>{2});
}

// The remote text wins whenever it is present, even empty. The order's debug lines are the
// editor's only: even with the game's debug switch on, a run prints none of them.
TEST_F(LevelOrder, RemoteTextIsPreferredEvenWhenEmpty) {
    auto& helper = H().CreateObject("Order").AddComponent<lancer::GameLevelOrderHelper>();
    helper.levelsDataHolderScriptable = levels;
    helper.levelOrderJson = std::make_shared<host::TextAsset>(R"({"LevelOrder":[4]})");
    lancer::GameDebugs::CanShowDebugs = true;

    host::TextAsset empty{""};
    helper.LoadOrderByJsonFromFireBase(&empty);
    EXPECT_FALSE(levels->levelOrder) << "an empty remote text replaces the built-in order";

    // Only a null remote text falls back to the built-in order.
    helper.LoadOrderByJsonFromFireBase(nullptr);
    ASSERT_TRUE(levels->levelOrder);
    EXPECT_EQ(*levels->levelOrder, std::vector<int>{4});
    lancer::GameDebugs::CanShowDebugs = false;
    EXPECT_TRUE(log.lines.empty());
}

}  // namespace
