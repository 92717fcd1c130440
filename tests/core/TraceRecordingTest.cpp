// Who gets the current trace to build records for: only while something takes them, so that
// code building a record's fields behind Trace::Recording() neither loses records nor builds
// them for nobody.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "host/core/Trace.h"

namespace host {
namespace {

// One way of taking a trace's records, as a start and stop pair; the path given to start matters
// only to the file case.
struct Taker {
    const char* name;
    std::function<void(Trace&, const std::filesystem::path&)> start;
    std::function<void(Trace&)> stop;
};

class TraceRecording : public ::testing::Test {
protected:
    // The test points the static current trace at a local, so clearing it here keeps a later test
    // from reaching a destroyed Trace if the body ends early.
    ~TraceRecording() override { Trace::SetCurrent(nullptr); }
};

TEST_F(TraceRecording, IsTheCurrentTraceOnlyWhileSomethingTakesItsRecords) {
    // ASSERT_TRUE inside the lambda returns from the lambda alone: a failed Open is reported, and
    // the loop body still runs on.
    const Taker takers[] = {
        {"file", [](Trace& t, const std::filesystem::path& f) { ASSERT_TRUE(t.Open(f)); }, [](Trace& t) { t.Close(); }},
        {"kept records", [](Trace& t, const std::filesystem::path&) { t.SetKeepInMemory(true); },
         [](Trace& t) { t.SetKeepInMemory(false); }},
        {"observer", [](Trace& t, const std::filesystem::path&) { t.SetObserver([](const nlohmann::json&) {}); },
         [](Trace& t) { t.SetObserver(nullptr); }},
        {"recent lines", [](Trace& t, const std::filesystem::path&) { t.KeepRecent(4); }, [](Trace& t) { t.KeepRecent(0); }},
    };
    const auto file = std::filesystem::path(::testing::TempDir()) / "trace-recording.jsonl";
    for (const Taker& taker : takers) {
        SCOPED_TRACE(taker.name);
        Trace trace;
        Trace::SetCurrent(&trace);
        EXPECT_EQ(Trace::Recording(), nullptr) << "a trace nothing reads";
        taker.start(trace, file);
        EXPECT_EQ(Trace::Recording(), &trace);
        taker.stop(trace);
        EXPECT_EQ(Trace::Recording(), nullptr) << "stopped taking records";
        // Started again so that the trace has a taker when the current pointer is cleared; the
        // null below then comes from that clearing alone.
        taker.start(trace, file);
        Trace::SetCurrent(nullptr);
        EXPECT_EQ(Trace::Recording(), nullptr) << "no current trace";
    }
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace host
