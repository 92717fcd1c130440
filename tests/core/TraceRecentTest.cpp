/*
 * Checks the bounded store of recent record lines that KeepRecent sizes and CopyRecent reads back.
 * The tests emit records into a local Trace, copy the kept lines out and look at which survive, in
 * what order and with what text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/Trace.h"

namespace host {
namespace {

std::vector<std::string> Recent(const Trace& trace) {
    std::vector<std::string> lines;
    trace.CopyRecent(lines);
    return lines;
}

// The records' `n` fields as the kept lines show them.
std::vector<int> Numbers(const Trace& trace) {
    std::vector<int> out;
    for (const std::string& line : Recent(trace)) out.push_back(nlohmann::json::parse(line)["n"].get<int>());
    return out;
}

TEST(TraceRecent, KeepsTheLastRecordsOldestFirstAcrossTheWrap) {
    struct Case {
        std::size_t keep;
        int emitted;
        std::vector<int> expected;
    };
    // With keep 3 and 7 emitted, n runs from 0 to 6 and 4, 5, 6 remain; 0, 2 and 3 emitted cover
    // empty, part-filled and exactly full.
    const Case cases[] = {
        {3, 0, {}},
        {3, 2, {0, 1}},
        {3, 3, {0, 1, 2}},
        {3, 7, {4, 5, 6}},
        {1, 4, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("keep " + std::to_string(c.keep) + ", emitted " + std::to_string(c.emitted));
        Trace trace;
        trace.KeepRecent(c.keep);
        for (int i = 0; i < c.emitted; ++i) trace.Emit("test", {{"n", i}});
        EXPECT_EQ(Numbers(trace), c.expected);
    }
}

TEST(TraceRecent, LinesCarryTheEnvelopeAndStopWhenNoneAreKept) {
    Trace trace;
    EXPECT_FALSE(trace.Active());
    trace.KeepRecent(2);
    EXPECT_TRUE(trace.Active()) << "keeping lines is a reason to build them";
    trace.SetClock(12, 0.5, 0.75);
    trace.Emit("ui", {{"op", "click"}});
    ASSERT_EQ(Recent(trace).size(), 1u);
    // Compared as text, so key order counts: the three SetClock values, then the kind, then the
    // record's own fields.
    EXPECT_EQ(Recent(trace)[0], R"({"f":12,"t":0.5,"rt":0.75,"k":"ui","op":"click"})");

    trace.KeepRecent(0);
    EXPECT_FALSE(trace.Active());
    trace.Emit("ui", {{"op", "click"}});
    EXPECT_TRUE(Recent(trace).empty());
}

TEST(TraceRecent, RestartingTheRingForgetsWhatItKept) {
    Trace trace;
    trace.KeepRecent(4);
    for (int i = 0; i < 4; ++i) trace.Emit("test", {{"n", i}});
    std::vector<std::string> lines;
    trace.CopyRecent(lines);
    ASSERT_EQ(lines.size(), 4u);
    trace.KeepRecent(4);  // starts the ring afresh
    trace.Emit("test", {{"n", 9}});
    // `lines` still holds four strings here, so a size of one also shows that CopyRecent replaces
    // the vector's contents rather than appending.
    trace.CopyRecent(lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["n"], 9);
}

}  // namespace
}  // namespace host
