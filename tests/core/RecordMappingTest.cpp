// Mapping a JSON text into a record with named fields.

#include "CoreTestSupport.h"
#include "host/core/JsonUtility.h"

using namespace coretest;
using host::JsonUtility;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// The member may share the struct's name only as long as the struct declares no constructor; C++
// forbids it otherwise. The mapping goes by the text passed in Fields.
struct LevelOrder {
    std::vector<int> LevelOrder;
    void Fields(host::FieldVisitor& v) { v("LevelOrder", LevelOrder); }
};

// Shows two ways to treat an absent member: an optional stays empty, so a caller can tell that
// nothing was given, while a plain member keeps its initial value, such as 0.8 for Volume.
struct Remote {
    std::optional<int> AdTime;
    std::optional<std::string> Country;
    float Volume = 0.8f;
    bool Enabled = true;
    struct Inner {
        int Level = 1;
        void Fields(host::FieldVisitor& v) { v("Level", Level); }
    } Nested;
    // A member not listed here would be skipped like any unknown name in the text. Nested brings
    // its own Fields, through which its Level is read.
    void Fields(host::FieldVisitor& v) {
        v("AdTime", AdTime);
        v("Country", Country);
        v("Volume", Volume);
        v("Enabled", Enabled);
        v("Nested", Nested);
    }
};

class RecordMapping : public ::testing::Test {
protected:
    LogCapture log;
};

TEST_F(RecordMapping, ReadsTheLevelOrderText) {
    auto order = JsonUtility::FromJson<LevelOrder>(R"({"LevelOrder":[0,2,1,3]})");
    ASSERT_TRUE(order);
    EXPECT_THAT(order->LevelOrder, ElementsAre(0, 2, 1, 3));
}

TEST_F(RecordMapping, EmptyTextGivesNoRecordAndNoComplaint) {
    for (const char* text : {"", "   ", "\n\t"}) {
        std::string error;
        EXPECT_FALSE(JsonUtility::FromJson<LevelOrder>(text, &error)) << "[" << text << "]";
        // No record with an empty error means there was no text; no record with an error means the
        // text was bad. Callers can tell the two apart only by the error.
        EXPECT_TRUE(error.empty());
    }
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(RecordMapping, AbsentMembersStayAbsent) {
    auto r = JsonUtility::FromJson<Remote>(R"({"Country": "NL", "Unknown": 5})");
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->AdTime.has_value());
    EXPECT_EQ(r->Country, "NL");
    EXPECT_FLOAT_EQ(r->Volume, 0.8f);
    EXPECT_TRUE(r->Enabled);
    EXPECT_EQ(r->Nested.Level, 1);
    EXPECT_TRUE(log.lines.empty()) << "members the record does not list are ignored";

    // Zero and false are values like any other: they must replace the defaults 0.8 and true, not
    // pass for absent members.
    auto all = JsonUtility::FromJson<Remote>(R"({"AdTime": 30, "Volume": 0, "Enabled": false, "Nested": {"Level": 4}})");
    ASSERT_TRUE(all);
    EXPECT_EQ(all->AdTime, 30);
    EXPECT_FLOAT_EQ(all->Volume, 0);
    EXPECT_FALSE(all->Enabled);
    EXPECT_EQ(all->Nested.Level, 4);
    // An explicit null leaves the optional empty, just as leaving the member out does.
    auto nulled = JsonUtility::FromJson<Remote>(R"({"AdTime": null})");
    ASSERT_TRUE(nulled);
    EXPECT_FALSE(nulled->AdTime.has_value());
}

struct NotJsonCase {
    const char* text;
    const char* errorHas;
};

class RecordMappingBadText : public RecordMapping, public ::testing::WithParamInterface<NotJsonCase> {};

TEST_P(RecordMappingBadText, IsReportedNotFatal) {
    std::string error;
    EXPECT_FALSE(JsonUtility::FromJson<LevelOrder>(GetParam().text, &error));
    EXPECT_THAT(error, HasSubstr(GetParam().errorHas));
    // ASSERT, because the next line reads the first entry.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, host::LogLevel::Warning);
}

// The first three texts fail while being read: one is cut off, one is HTML, one holds a number too
// large for a double. The last two are sound JSON but not an object. The line break before 1e999
// shows that lines are counted from 1.
INSTANTIATE_TEST_SUITE_P(Texts, RecordMappingBadText,
                         ::testing::Values(NotJsonCase{"{\"LevelOrder\": [0, 2", "not a JSON text"},
                                           NotJsonCase{"<html>Bad gateway</html>", "not a JSON text"},
                                           NotJsonCase{"{\"LevelOrder\": [0],\n \"Scale\": 1e999}", "(line 2): number overflow"},
                                           NotJsonCase{"[0, 2, 1]", "expected a JSON object"},
                                           NotJsonCase{"42", "expected a JSON object"}));

TEST_F(RecordMapping, AMemberOfTheWrongTypeIsReportedAndTheRestRead) {
    std::string error;
    auto r = JsonUtility::FromJson<Remote>(R"({"AdTime": "soon", "Volume": 0.5})", &error);
    // A bad member does not cost the whole record, so here a record and an error come back
    // together. A returned record alone does not mean that every member was read.
    ASSERT_TRUE(r);
    EXPECT_THAT(error, HasSubstr("AdTime"));
    EXPECT_THAT(error, HasSubstr("expected a whole number"));
    EXPECT_FLOAT_EQ(r->Volume, 0.5f);
    EXPECT_EQ(log.lines.size(), 1u);

    auto order = JsonUtility::FromJson<LevelOrder>(R"({"LevelOrder": [0, "x", 2]})", &error);
    ASSERT_TRUE(order);
    // Elements are counted from 0, so the x is element 1.
    EXPECT_THAT(error, HasSubstr("LevelOrder[1]"));
}

}  // namespace
