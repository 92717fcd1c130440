// The game's log helper writes only while its switch is on and the caller allows it.

#include <gtest/gtest.h>

#include "feedback/GameDebugs.h"
#include "tests/core/CoreTestSupport.h"

namespace {

using lancer::GameDebugs;

TEST(GameDebugs, WritesOnlyWithTheSwitchOnAndTheCallersFlag) {
    coretest::LogCapture log;
    struct Case {
        bool canShow;
        bool outside;
        bool written;
    };
    // These are all four combinations of the two flags, so the expected result is a plain AND:
    // either flag alone must leave the log empty.
    const Case cases[] = {{false, false, false}, {false, true, false}, {true, false, false}, {true, true, true}};
    for (const auto& c : cases) {
        // The capture spans the whole loop, so lines from an earlier case would otherwise count in
        // this one.
        log.lines.clear();
        GameDebugs::CanShowDebugs = c.canShow;
        GameDebugs::Log("kill counted", c.outside);
        GameDebugs::Warning("no label left", c.outside);
        GameDebugs::Error("no level template", c.outside);
        if (c.written) {
            ASSERT_EQ(log.lines.size(), 3u);
            EXPECT_EQ(log.lines[0].level, host::LogLevel::Info);
            EXPECT_EQ(log.lines[1].level, host::LogLevel::Warning);
            EXPECT_EQ(log.lines[2].level, host::LogLevel::Error);
            EXPECT_EQ(log.lines[2].text, "no level template");
        } else {
            EXPECT_TRUE(log.lines.empty()) << c.canShow << c.outside;
        }
    }
    // The switch is static and outlives this test, so it is put back off for tests that follow in
    // the process.
    GameDebugs::CanShowDebugs = false;
}

}  // namespace
