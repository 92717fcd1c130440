// Content a tester would try to break the loader with: numbers no double holds and objects
// nested far deeper than any level needs. Each is a located problem and the run goes on.

#include "CoreTestSupport.h"

using namespace coretest;
using ::testing::HasSubstr;

namespace {

struct OverflowCase {
    const char* name;
    const char* file;    // written to the content folder
    const char* text;
    const char* scene;   // the scene that uses it
    const char* where;   // file and line the report must name
};

class NumberOverflow : public HostTest, public ::testing::WithParamInterface<OverflowCase> {};

TEST_P(NumberOverflow, IsALocatedProblemAndTheRunGoesOn) {
    const auto& c = GetParam();
    dir.Write(c.file, c.text);
    Start({{"Bad", c.scene}, {"Good", R"({"objects": [{"name": "G"}]})"}});
    H().LoadSceneNow(0);
    const auto& problems = H().Content().Problems();
    ASSERT_FALSE(problems.empty());
    EXPECT_THAT(problems[0], HasSubstr(c.where));
    EXPECT_THAT(problems[0], HasSubstr("number overflow"));
    EXPECT_THAT(problems[0], ::testing::Not(HasSubstr("json.exception")));
    Frames(1);
    EXPECT_TRUE(H().LoadSceneNow(1));
    EXPECT_NE(H().Find("G"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Files, NumberOverflow,
    ::testing::Values(
        OverflowCase{"Scene", "unused.json", "", "{\"objects\": [\n  {\"name\": \"A\",\n   \"position\": [0, 1e999, 0]}\n]}",
                     "scenes/Bad.json:3:"},
        OverflowCase{"Template", "templates/Big.json", "{\"name\": \"Big\",\n \"scale\": [1, 1, -1e999]}",
                     R"({"objects": [{"name": "B", "instance": "templates/Big"}]})", "templates/Big.json:2:"},
        OverflowCase{"Asset", "data/Huge.json", "{\"type\": \"ProbeData\",\n\n \"Value\": 2e400}",
                     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "Data": {"asset": "data/Huge"}}]}]})",
                     "data/Huge.json:3:"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A chain of `depth` objects, each the only child of the one before, one per line.
std::string Chain(int depth) {
    std::string text = "{\"objects\": [\n";
    for (int i = 0; i < depth; ++i) text += "{\"name\": \"N\", \"children\": [\n";
    text += "{\"name\": \"Leaf\"}";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "\n]}";
}

int DepthBelow(const host::Object& root) {
    int depth = 0;
    for (const host::Transform* t = &root.transform(); t->childCount() > 0; t = t->Children()[0]) ++depth;
    return depth;
}

class DeepNesting : public HostTest {
protected:
    void SetUp() override { Start(); }
};

TEST_F(DeepNesting, StopsAtTheDocumentedDepthWithOneLocatedReport) {
    constexpr int Deep = 20000;
    const auto roots = H().Content().BuildFromText(Chain(Deep), "scenes/Deep.json");
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(DepthBelow(*roots[0]), host::ContentLoader::MaxDepth - 1) << "the root is at depth 0";
    const auto& problems = H().Content().Problems();
    ASSERT_EQ(problems.size(), 1u);
    // The first object left out opens the line after its parent's.
    EXPECT_THAT(problems[0], HasSubstr("scenes/Deep.json:" + std::to_string(host::ContentLoader::MaxDepth + 2) + ":"));
    EXPECT_THAT(problems[0], HasSubstr("nested more than " + std::to_string(host::ContentLoader::MaxDepth)));
    Frames(1);
}

TEST_F(DeepNesting, AChainWithinTheLimitIsBuiltWhole) {
    const int depth = host::ContentLoader::MaxDepth - 1;
    const auto roots = H().Content().BuildFromText(Chain(depth), "scenes/Deep.json");
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(DepthBelow(*roots[0]), depth);
    EXPECT_TRUE(H().Content().Problems().empty());
}

}  // namespace
