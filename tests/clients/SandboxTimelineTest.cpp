/*
 * Checks when and in what order SandboxTimeline runs the tasks posted through
 * SandboxThread::After. On the virtual clock (built with true) AdvanceTo returns once the tasks
 * due by that time have finished on their own threads, so a test can read results straight after
 * it; on the real clock it does not wait for them. In the later tests a Host owns the timeline and
 * its steps move the clock, and the sandbox analytics clients answer through the same timeline.
 * Tasks leave their marks in a locked Journal, in atomics, in plain locals or in the current
 * Trace.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "host/clients/SandboxAnalyticsClients.h"
#include "host/clients/SandboxTimeline.h"
#include "host/clients/Services.h"
#include "host/clients/ThreadName.h"
#include "host/core/Host.h"
#include "host/core/Trace.h"
#include "tests/prefs/TempDir.h"

namespace host::clients {
namespace {

// What ran, in order, from whichever thread.
struct Journal {
    std::mutex mutex;
    std::vector<std::string> entries;
    void Add(std::string s) {
        std::lock_guard lock(mutex);
        entries.push_back(std::move(s));
    }
    // The copy is made under the lock, so a caller can compare it while client threads go on
    // adding.
    std::vector<std::string> Read() {
        std::lock_guard lock(mutex);
        return entries;
    }
};

TEST(SandboxTimeline, OnAVirtualClockEveryTaskDueHasRunWhenTheClockMoves) {
    SandboxTimeline timeline(true);
    SandboxThread ads(timeline, "ads");
    Journal journal;
    ads.After(0.5, [&] { journal.Add("loaded"); });
    ads.After(1.0, [&] { journal.Add("shown"); });

    // AdvanceTo takes an absolute time and includes its limit: the task due at 0.5 still waits at
    // 0.49 and has run once the clock is at exactly 0.5.
    timeline.AdvanceTo(0.49);
    EXPECT_TRUE(journal.Read().empty());
    timeline.AdvanceTo(0.5);
    EXPECT_EQ(journal.Read(), (std::vector<std::string>{"loaded"}));
    timeline.AdvanceTo(2.0);
    EXPECT_EQ(journal.Read(), (std::vector<std::string>{"loaded", "shown"}));
    EXPECT_EQ(ads.Waiting(), 0u);
}

TEST(SandboxTimeline, TasksDueTogetherRunInTheOrderPosted) {
    SandboxTimeline timeline(true);
    SandboxThread worker(timeline, "worker");
    Journal journal;
    for (int i = 0; i < 20; ++i) worker.After(0.25, [&journal, i] { journal.Add(std::to_string(i)); });
    // Posted last but due first, so it lands at index 0 and moves the twenty tied tasks to 1 to
    // 20. The loop below therefore compares got[i + 1] with i.
    worker.After(0.1, [&] { journal.Add("early"); });
    timeline.AdvanceTo(0.25);
    const auto got = journal.Read();
    ASSERT_EQ(got.size(), 21u);
    EXPECT_EQ(got[0], "early");
    for (int i = 0; i < 20; ++i) EXPECT_EQ(got[static_cast<std::size_t>(i) + 1], std::to_string(i));
}

TEST(SandboxTimeline, AFollowUpDueByTheSameTimeOnAnotherThreadRunsInTheSameWait) {
    SandboxTimeline timeline(true);
    SandboxThread network(timeline, "network");
    SandboxThread consent(timeline, "consent");
    Journal journal;
    // The task due at 0.2 posts to consent without delay, and that one posts back to network. Both
    // follow-ups are due before 0.3, so one AdvanceTo has to look for new work as tasks finish; a
    // list of due tasks taken at its start would miss them.
    network.After(0.2, [&] {
        journal.Add("network answered");
        consent.After(0, [&] {
            journal.Add("consent answered");
            network.After(0, [&] { journal.Add("network again"); });
        });
    });
    consent.After(5, [&] { journal.Add("too late"); });
    timeline.AdvanceTo(0.3);
    EXPECT_EQ(journal.Read(), (std::vector<std::string>{"network answered", "consent answered", "network again"}));
}

TEST(SandboxTimeline, ARunOfFramesRepeatsExactly) {
    // The same posts against the frame clock give the same frames, run after run.
    auto runOnce = [] {
        HostOptions options;
        Host h(options);
        auto& timeline = h.AddSystem<SandboxTimeline>(true);
        // Declared after the host and so destroyed before it, which keeps the timeline alive until
        // its threads have gone.
        SandboxThread a(timeline, "a"), b(timeline, "b");
        // A value still at -1 means the task did not run, which no frame number can be mistaken
        // for.
        std::atomic<std::int64_t> frameA{-1}, frameB{-1};
        a.After(0.1, [&] { frameA = h.Clocks().frameCount; });
        b.After(0.35, [&] { frameB = h.Clocks().frameCount; });
        for (int i = 0; i < 30; ++i) h.Step(1.0 / 60);
        return std::pair<std::int64_t, std::int64_t>{frameA.load(), frameB.load()};
    };
    const auto first = runOnce();
    EXPECT_EQ(first.first, 6);   // 6 frames of 1/60 s reach 0.1 s
    EXPECT_EQ(first.second, 21); // the first frame at or past 0.35 s
    for (int i = 0; i < 5; ++i) EXPECT_EQ(runOnce(), first);
}

TEST(SandboxTimeline, OnARealClockTheFrameNeverWaits) {
    SandboxTimeline timeline(false);
    SandboxThread slow(timeline, "slow");
    std::atomic<bool> release{false}, ran{false};
    // The task holds its thread until release is set, and the test sets it only after AdvanceTo
    // has returned. If AdvanceTo waited for due work here, the two would block each other for
    // good.
    slow.After(0, [&] {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ran = true;
    });
    timeline.AdvanceTo(1.0);  // returns although the task is still busy
    EXPECT_FALSE(ran);
    release = true;
    // Bounded at 2000 sleeps of 1 ms, so a task that never finishes ends in a failed check after
    // about two seconds and not in an endless loop.
    for (int i = 0; i < 2000 && !ran; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(ran);
}

TEST(SandboxTimeline, AThreadGoingAwayDropsWhatIsNotDueAndATaskThatThrowsIsReported) {
    SandboxTimeline timeline(true);
    std::atomic<int> ran{0};
    {
        SandboxThread worker(timeline, "worker");
        // An exception leaving the worker thread would end the process. The next task on the same
        // thread must still run, which brings ran to 1.
        worker.After(0, [] { throw std::runtime_error("network down"); });
        worker.After(0, [&] { ++ran; });
        // Still waiting when the scope ends the worker, so it is dropped: after AdvanceTo(200) ran
        // is 1 and not 2.
        worker.After(100, [&] { ++ran; });
        timeline.AdvanceTo(1);
        EXPECT_EQ(ran, 1);
    }
    timeline.AdvanceTo(200);  // the thread is gone: nothing to wait for
    EXPECT_EQ(ran, 1);
}

// ---------------------------------------------------------------- one order across threads

constexpr int THREADS = 6;
const char* const Names[THREADS] = {"admob", "max", "consent", "remote", "store", "haptics"};

// Six client threads, each with tasks due within 5 ms of the others', posted in an interleaved
// order; every task notes itself and the thread it ran on.
std::vector<std::string> SixThreadsOnce() {
    SandboxTimeline timeline(true);
    std::vector<std::unique_ptr<SandboxThread>> threads;
    for (const char* name : Names) threads.push_back(std::make_unique<SandboxThread>(timeline, name));
    Journal journal;
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < THREADS; ++k) {
            // Whole milliseconds from 0 to 4, with ties across threads. In the first round (i = 0)
            // the six threads get 0, 3, 1, 4, 2 and 0 ms, so admob and haptics tie and the posting
            // order decides. AdvanceTo(0.005) covers the largest delay.
            const double due = 0.001 * ((k * 3 + i * 2) % 5);
            threads[k]->After(due, [&journal, k, i] {
                journal.Add(std::string(Names[k]) + "#" + std::to_string(i) + " on " + ThreadName());
            });
        }
    timeline.AdvanceTo(0.005);
    return journal.Read();
}

TEST(SandboxTimeline, TasksDueInOneWaitRunInOneOrderAcrossThreadsEachOnItsOwnThread) {
    // Due time first, then the order posted.
    struct Expected { double due; int posted; std::string entry; };
    std::vector<Expected> expected;
    int posted = 0;
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < THREADS; ++k)
            expected.push_back({0.001 * ((k * 3 + i * 2) % 5), posted++,
                                std::string(Names[k]) + "#" + std::to_string(i) + " on " + Names[k]});
    // A stable sort keeps the posting order among equal due times, the tie rule the timeline has
    // to follow. The tasks due at 0 come out as admob#0, haptics#0, max#1, consent#2, remote#3.
    std::stable_sort(expected.begin(), expected.end(), [](auto& a, auto& b) { return a.due < b.due; });
    std::vector<std::string> order;
    for (auto& e : expected) order.push_back(e.entry);

    // Repeated because an order that hung on thread scheduling could come out right in a single
    // run.
    for (int run = 0; run < 50; ++run) ASSERT_EQ(SixThreadsOnce(), order) << "run " << run;
}

// A headless run with the analytics clients and four client threads: answers that trace, record
// calls and post follow-ups to each other, and a purchase verified through Adjust.
struct RunRecord {
    std::string trace;
    // Each row's text ends with its thread, so a call recorded on another thread breaks the
    // comparison too.
    std::vector<std::string> stored;
};

RunRecord MultiClientRun() {
    TempDir dir;
    host::Trace trace;
    trace.SetKeepInMemory(true);
    // Set before the host exists and cleared after it has gone, because client tasks emit through
    // Trace::Current() and this trace is a local.
    host::Trace::SetCurrent(&trace);
    RunRecord out;
    {
        Host h;
        auto& timeline = h.AddSystem<SandboxTimeline>(true);
        SandboxProfile profile;
        profile.AdjustVerificationDelay = 0.004;
        auto& clients = h.AddSystem<SandboxAnalyticsClients>(dir.Path(), profile);
        std::vector<std::unique_ptr<SandboxThread>> threads;
        for (int k = 0; k < 4; ++k) threads.push_back(std::make_unique<SandboxThread>(timeline, Names[k]));
        auto answer = [&](int k, int i) {
            host::Trace::Current()->Emit("sandbox", {{"client", Names[k]}, {"answer", i}});
            Services::Firebase().LogEvent(std::string(Names[k]) + "_" + std::to_string(i), {{"i", std::int64_t{i}}});
            // Each client's second answer posts to the next client, wrapping from 3 to 0. k is
            // captured by value because the task runs after answer has returned.
            if (i == 1) threads[(k + 1) % 4]->After(0.002, [k] {
                host::Trace::Current()->Emit("sandbox", {{"client", Names[(k + 1) % 4]}, {"followUp", k}});
            });
            if (k == 2 && i == 0) {
                AdjustEvent purchase{"iap", 0.99, "USD", std::string("gems"), std::string("token"), {}};
                Services::Adjust().VerifyAndTrackPlayStorePurchase(purchase, [](const AdjustPurchaseVerificationResult& r) {
                    host::Trace::Current()->Emit("sandbox", {{"client", "adjust"}, {"verified", r.VerificationStatus}});
                    Services::Firebase().LogEvent("purchase_verified", {});
                });
            }
        };
        // Answers fall due between 10 and 14 ms, with ties such as k = 0, i = 1 and k = 1, i = 0
        // at 11 ms. That is inside the first frame of about 16.7 ms; the other frames leave time
        // for the follow-ups and the verification.
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 4; ++k) threads[k]->After(0.01 + 0.001 * ((k + i) % 5), [&answer, k, i] { answer(k, i); });
        for (int f = 0; f < 6; ++f) h.Step(1.0 / 60);
        clients.Flush();
        // clients refers to a system the host owns, so its rows have to be read before this scope
        // ends.
        for (const auto& row : clients.Store().Query({}))
            out.stored.push_back(row.Client + " " + row.Op + " " + row.Name + " " + row.Args + " " + row.Thread);
    }
    for (const auto& r : trace.Records()) out.trace += r.dump() + "\n";
    host::Trace::SetCurrent(nullptr);
    return out;
}

TEST(SandboxTimeline, AMultiClientRunRepeatsByteForByte) {
    const RunRecord first = MultiClientRun();
    // These checks make sure the repeats compare real work and not equally empty runs. Follow-ups
    // only emit trace records, so they add nothing to the 14 rows.
    ASSERT_NE(first.trace.find("\"verified\":\"verified\""), std::string::npos) << first.trace;
    ASSERT_NE(first.trace.find("followUp"), std::string::npos);
    ASSERT_EQ(first.stored.size(), 14u) << "12 answers, the purchase and its verification";
    for (int run = 1; run < 50; ++run) {
        const RunRecord again = MultiClientRun();
        ASSERT_EQ(again.trace, first.trace) << "run " << run;
        ASSERT_EQ(again.stored, first.stored) << "run " << run;
    }
}

TEST(SandboxTimeline, TheAdjustVerificationAnswersOnItsTimelineThreadAfterItsDelay) {
    TempDir dir;
    Host h;
    h.AddSystem<SandboxTimeline>(true);
    SandboxProfile profile;
    profile.AdjustVerification = {"not_verified", 95, "sandbox says no"};
    profile.AdjustVerificationDelay = 0.05;
    auto& clients = h.AddSystem<SandboxAnalyticsClients>(dir.Path(), profile);
    std::int64_t frame = -1;
    std::string thread, status;
    std::size_t rowsWhenAnswered = 0;
    // This step puts the clock at 1/60 s, so the 0.05 s delay (3/60) ends at 4/60 s. A delay
    // counted from the start of the run would answer on frame 3.
    h.Step(1.0 / 60);
    Services::Adjust().VerifyAndTrackAppStorePurchase({"iap", 1.99, "EUR", {}, {}, std::string("tx")},
                                                      [&](const AdjustPurchaseVerificationResult& r) {
        frame = h.Clocks().frameCount;
        thread = ThreadName();
        status = r.VerificationStatus;
        // Counted inside the callback, since a count taken after the frames could not tell which
        // came first.
        rowsWhenAnswered = clients.Store().Query({}).size();
    });
    for (int f = 0; f < 5; ++f) h.Step(1.0 / 60);
    EXPECT_EQ(frame, 4) << "the first frame whose clock reaches 1/60 s + 0.05 s";
    EXPECT_EQ(thread, "adjust");
    EXPECT_EQ(status, "not_verified");
    EXPECT_EQ(rowsWhenAnswered, 1u) << "the purchase is stored before its answer";
}

}  // namespace
}  // namespace host::clients
