// Frames in which routines wait allocate nothing. Its own binary: it replaces the global
// operator new with one that counts.

#include <gtest/gtest.h>

#include "host/core/ComponentRegistry.h"
#include "host/core/Host.h"
#include "host/core/Time.h"
#include "tests/support/CountingAllocator.h"

namespace {

// Holds routines for several kinds of wait, with counters that prove frames really ran while the
// allocation count stayed flat. The 1000 second waits far outlast the few seconds these tests
// simulate, so none of them ends.
class Waiter final : public host::Component {
    HOST_COMPONENT(Waiter)
public:
    bool ready = false;
    int updates = 0, ticks = 0, childEnds = 0;
    void Update() override { ++updates; }
    void FixedUpdate() override {}
    void LateUpdate() override {}

    host::Routine Seconds() { co_await host::WaitForSeconds{1000}; }
    host::Routine Realtime() { co_await host::WaitForSecondsRealtime{1000}; }
    // ready stays false in these tests, so this wait is still pending when they finish.
    host::Routine Until() { co_await host::WaitUntil{[this] { return ready; }}; }
    host::Routine Frames() {
        while (true) {
            // Counted before the wait, so starting the routine adds one tick and each later
            // resumption adds another.
            ++ticks;
            co_await host::NextFrame{};
        }
    }
    host::Routine Child() { co_await host::WaitForSeconds{1000}; ++childEnds; }
    host::Routine Parent() { co_await Child(); }
    // A child that ends while frames are counted: its parent goes on and waits again.
    int parentsOn = 0;
    host::Routine Brief(float seconds) { co_await host::WaitForSeconds{seconds}; }
    host::Routine ParentOfBrief(float seconds) {
        co_await Brief(seconds);
        ++parentsOn;
        co_await host::WaitForSeconds{1000};
    }
};

struct Case {
    const char* name;
    float timeScale;
};

class WaitingFrames : public ::testing::TestWithParam<Case> {};

TEST_P(WaitingFrames, AllocateNothing) {
    host::Host h;
    host::Time::SetTimeScale(GetParam().timeScale);
    std::vector<Waiter*> waiters;
    for (int i = 0; i < 20; ++i) {
        host::Object& o = h.CreateObject("W" + std::to_string(i));
        auto& w = o.AddComponent<Waiter>();
        w.StartCoroutine(w.Seconds());
        w.StartCoroutine(w.Realtime());
        w.StartCoroutine(w.Until());
        w.StartCoroutine(w.Frames());
        w.StartCoroutine(w.Parent());
        waiters.push_back(&w);
    }
    for (int i = 0; i < 5; ++i) h.Step(1.0 / 60);  // starts, first resumptions
    // Taken after the warm-up steps, so a routine that ends or appears in the counted frames shows
    // as a difference.
    const std::size_t routines = h.RoutineCount();

    long made = 0;
    {
        testsupport::CountAllocations count;
        for (int i = 0; i < 300; ++i) h.Step(1.0 / 60);
        // Read before the expectations run, so that nothing they allocate can enter the count.
        made = count.Made();
    }

    EXPECT_EQ(made, 0) << "allocations in 300 waiting frames";
    EXPECT_EQ(h.RoutineCount(), routines);
    // 5 warm-up steps and 300 counted ones make 305 updates. ticks is one higher because the
    // routine runs to its first wait when it is started, before the first step.
    EXPECT_EQ(waiters[0]->updates, 305);
    EXPECT_EQ(waiters[0]->ticks, 306);
    EXPECT_EQ(waiters[0]->childEnds, 0);
}

// The expected counts also hold at scale 0: Update and NextFrame go by steps, not by scaled time.
INSTANTIATE_TEST_SUITE_P(Scales, WaitingFrames,
                         ::testing::Values(Case{"Normal", 1.0f}, Case{"Slow", 0.45f}, Case{"Stopped", 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WaitingOnChildren, FourThousandPairsAllocateNothingAsChildrenEnd) {
    host::Host h;
    auto& w = h.CreateObject("W").AddComponent<Waiter>();
    for (int i = 0; i < 4000; ++i) {
        // Odd i makes a pair that waits throughout. Even i makes a child of 1 to 4 seconds, for
        // example 2 seconds for i = 2 (1 + 2 * 0.5). The 301 steps cover about 5 seconds, so each
        // short child ends inside the counted frames.
        if (i % 2) w.StartCoroutine(w.Parent());
        else w.StartCoroutine(w.ParentOfBrief(1.0f + static_cast<float>(i % 7) * 0.5f));
    }
    h.Step(1.0 / 60);

    long made = 0;
    {
        testsupport::CountAllocations count;
        for (int i = 0; i < 300; ++i) h.Step(1.0 / 60);
        made = count.Made();
    }

    EXPECT_EQ(made, 0) << "allocations in 300 frames of parents waiting on children";
    EXPECT_EQ(w.parentsOn, 2000);
    EXPECT_EQ(w.childEnds, 0);
    // The 2000 lasting pairs hold two routines each, and the other 2000 parents hold one each once
    // their child has ended: 6000 in all.
    EXPECT_EQ(h.RoutineCount(), 2000u * 2 + 2000u);
}

// Backs up the zero checks above, which would also pass if the counter saw no allocations at all.
TEST(CountingAllocator, SeesAnAllocation) {
    static int* volatile kept;  // volatile: the pair may not be folded away
    long made = 0;
    {
        testsupport::CountAllocations count;
        kept = new int(5);
        made = count.Made();
    }
    delete kept;
    EXPECT_EQ(made, 1);
}

}  // namespace

HOST_REGISTER_COMPONENT(Waiter);
