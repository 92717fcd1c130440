// Notifications from the platform (pause, resume, quit, low memory), the host log and the trace.

#include "CoreTestSupport.h"
#include <fstream>

#include "host/core/Time.h"

using namespace coretest;
using host::Object;
using ::testing::ElementsAre;

namespace {

// Loads three Probes of which only the one on "On" is both active and enabled, then runs a frame
// and empties the journal and the trace. What a test finds there afterwards was caused by its own
// notifications.
class Notifications : public HostTest {
protected:
    void SetUp() override {
        Start({{"A", R"({"objects": [
          {"name": "On", "components": [{"type": "Probe"}]},
          {"name": "Off", "active": false, "components": [{"type": "Probe"}]},
          {"name": "Disabled", "components": [{"type": "Probe", "enabled": false}]}
        ]})"}});
        H().LoadSceneNow(0);
        Frames(1);
        Journal().clear();
        trace.ClearRecords();
    }
};

TEST_F(Notifications, PauseAndResumeReachActiveComponentsAndTheTrace) {
    H().NotifyPause(true);
    EXPECT_TRUE(host::Application::isPaused());
    EXPECT_TRUE(Get<Probe>("On").pausedSeen);
    EXPECT_THAT(Journal(), ElementsAre("On.Pause")) << "inactive objects and disabled components are not told";
    H().NotifyPause(true);  // no change, no second notice
    EXPECT_EQ(Get<Probe>("On").pauseCalls, 1);

    // A paused application runs no frames.
    const auto frame = host::Time::frameCount();
    // Emptied again because it still holds On.Pause; after this, an entry could only come from a
    // frame that ran despite the pause.
    Journal().clear();
    Frames(5);
    EXPECT_EQ(host::Time::frameCount(), frame);
    EXPECT_TRUE(Journal().empty());

    H().NotifyPause(false);
    EXPECT_FALSE(Get<Probe>("On").pausedSeen);
    Frames(1);
    EXPECT_EQ(host::Time::frameCount(), frame + 1);

    // Two records for three NotifyPause calls: the repeated pause leaves no trace, just as it
    // reaches no component.
    auto os = trace.Records("os");
    ASSERT_EQ(os.size(), 2u);
    EXPECT_EQ(os[0]["op"], "pause");
    EXPECT_EQ(os[1]["op"], "resume");
    for (auto& r : os)
        for (const char* key : {"f", "t", "rt", "k"}) EXPECT_TRUE(r.contains(key)) << key;
}

TEST_F(Notifications, QuitIsToldOnceAndEndsTheRun) {
    EXPECT_FALSE(H().QuitRequested());
    H().NotifyQuit();
    // The second call must change nothing: one Quit on the component and one record in the trace.
    H().NotifyQuit();  // a script's quit, then the end of the run
    EXPECT_TRUE(H().QuitRequested());
    EXPECT_EQ(Get<Probe>("On").quitCalls, 1);
    EXPECT_EQ(Get<Probe>("Off").quitCalls, 0);
    auto os = trace.Records("os");
    ASSERT_EQ(os.size(), 1u);
    EXPECT_EQ(os[0]["op"], "quit");
}

TEST_F(Notifications, LowMemoryRaisesItsSignal) {
    int told = 0;
    // The count is read right after the notice with no frame between, so the signal has to call
    // its listeners before NotifyLowMemory returns.
    H().lowMemory.Connect([&] { ++told; });
    H().NotifyLowMemory();
    EXPECT_EQ(told, 1);
    auto os = trace.Records("os");
    ASSERT_EQ(os.size(), 1u);
    EXPECT_EQ(os[0]["op"], "lowMemory");
}

class HostLog : public HostTest {};

TEST_F(HostLog, LinesBecomeTraceRecordsAndTheSwitchSilencesAll) {
    Start();
    Frames(3);
    host::Log::Warning("low fuel");
    auto logs = trace.Records("log");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0]["level"], "warning");
    EXPECT_EQ(logs[0]["text"], "low fuel");
    // A record carries the frame and clock at which the line was logged: after three steps of 1/60
    // s that is frame 3 and 0.05 s.
    EXPECT_EQ(logs[0]["f"], 3);
    EXPECT_NEAR(logs[0]["t"].get<double>(), 3.0 / 60, 1e-6);
    ASSERT_EQ(log.lines.size(), 1u);

    // With the switch off a line reaches neither the trace nor the log sink, so both counts below
    // stay at 1.
    host::Log::SetEnabled(false);
    host::Log::Error("not seen");
    host::Log::SetEnabled(true);
    EXPECT_EQ(trace.Records("log").size(), 1u);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(HostLog, TheTraceWritesOneJsonLinePerRecord) {
    Start();
    const auto file = dir.Root() / "trace.jsonl";
    ASSERT_TRUE(trace.Open(file));
    Frames(2);
    host::Log::Info("hello");
    trace.Emit("ui", {{"op", "show"}, {"object", "Menu"}});
    // Closed before the file is read back, so that buffered records are on disk.
    trace.Close();
    std::ifstream in(file);
    std::vector<nlohmann::json> lines;
    // parse throws on a line that is not one complete JSON value, so a record spread over several
    // lines would fail here.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["k"], "log");
    EXPECT_EQ(lines[1]["k"], "ui");
    EXPECT_EQ(lines[1]["object"], "Menu");
    EXPECT_EQ(lines[1]["f"], 2);
    std::string error;
    // Open does not create missing folders: it returns false and puts the reason in error.
    EXPECT_FALSE(trace.Open(dir.Root() / "no" / "such" / "dir" / "t.jsonl", &error));
    EXPECT_FALSE(error.empty());
}

TEST(HostRuns, ClassStaticsAreResetWhenARunEnds) {
    static int instance = 0;
    // A static initialiser runs once, so the reset is registered a single time even if the test
    // repeats in one process. The comma operator drops the call's result and yields true for the
    // variable.
    static const bool registered = (host::Host::AtRunEnd([] { instance = 0; }), true);
    (void)registered;
    {
        host::Host h;
        instance = 5;
    }
    EXPECT_EQ(instance, 0);
    EXPECT_EQ(host::Host::TryCurrent(), nullptr);
    // A new host can be made once the earlier one has gone, and it becomes the current one.
    host::Host again;
    EXPECT_EQ(&host::Host::Current(), &again);
}

// A run that switched the log off (the services' verbose switch does) leaves it on for the next.
TEST(HostRuns, TheLogSwitchIsOnAgainForTheNextRun) {
    {
        host::Host h;
        host::Log::SetEnabled(false);
    }
    // Checked after the host is gone, as it is the end of the run that restores the switch.
    EXPECT_TRUE(host::Log::Enabled());
}

// A system may use one added before it until its own end (a client's thread detaches from the
// timeline it runs on).
TEST(HostRuns, SystemsEndLastAddedFirst) {
    struct Ended : host::System {
        // Keeps a reference to the caller's list, which has to outlive the host because the
        // destructors write to it.
        Ended(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
        ~Ended() override { log.push_back(name); }
        std::vector<std::string>& log;
        std::string name;
    };
    std::vector<std::string> log;
    {
        host::Host h;
        h.AddSystem<Ended>(log, "timeline");
        h.AddSystem<Ended>(log, "client");
    }
    EXPECT_EQ(log, (std::vector<std::string>{"client", "timeline"}));
}

}  // namespace
