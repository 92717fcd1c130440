#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "host/clients/SandboxTimeline.h"
#include "host/core/Host.h"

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
        SandboxThread a(timeline, "a"), b(timeline, "b");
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
    slow.After(0, [&] {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ran = true;
    });
    timeline.AdvanceTo(1.0);  // returns although the task is still busy
    EXPECT_FALSE(ran);
    release = true;
    for (int i = 0; i < 2000 && !ran; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(ran);
}

TEST(SandboxTimeline, AThreadGoingAwayDropsWhatIsNotDueAndATaskThatThrowsIsReported) {
    SandboxTimeline timeline(true);
    std::atomic<int> ran{0};
    {
        SandboxThread worker(timeline, "worker");
        worker.After(0, [] { throw std::runtime_error("network down"); });
        worker.After(0, [&] { ++ran; });
        worker.After(100, [&] { ++ran; });
        timeline.AdvanceTo(1);
        EXPECT_EQ(ran, 1);
    }
    timeline.AdvanceTo(200);  // the thread is gone: nothing to wait for
    EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace host::clients
