#pragma once
// When the sandbox clients answer. A client's answer (an ad loaded, a fetch done, a consent form
// closed) is a task due some seconds after the call, run on that client's own thread, as the
// real clients call back from theirs. Time is the run's unscaled clock, published once a frame
// by the timeline (a host system, run at the start of each frame):
//
// - on a virtual clock (headless) the timeline runs, before the frame goes on, every task due by
//   the frame's time, one at a time in one order across all threads (due time, then the order
//   they were posted), each on its own client's thread. What the tasks hand to shared queues
//   (the dispatch queue, the event store, the trace) arrives in the same order on every run, so
//   a run repeats exactly while its threads are real. A task posted between two frames waits
//   for the next one, even when it is due at once;
// - on a real clock (windowed) the frame never waits: tasks run as their time comes, each thread
//   on its own.
//
// A task that posts a follow-up due by the same time sees it run in the same wait.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/core/Host.h"

namespace host::clients {

class SandboxTimeline;

// One client's thread of answers.
class SandboxThread {
public:
    SandboxThread(SandboxTimeline& timeline, std::string name);
    // Stops the thread; tasks not yet due are dropped.
    ~SandboxThread();
    SandboxThread(const SandboxThread&) = delete;
    SandboxThread& operator=(const SandboxThread&) = delete;

    // The shortest delay of an answer that should come "at once": due just after the frame that
    // asked, so that on a virtual clock it runs in the next frame's wait, never racing the frame.
    static constexpr double SOON = 1e-6;

    // Runs `task` on this thread once the clock has passed `delaySeconds` from now. Any thread.
    void After(double delaySeconds, std::function<void()> task);
    // Runs `task` once the clock has reached `seconds` (at once if it has).
    void At(double seconds, std::function<void()> task);
    // The timeline's time.
    double Now() const;
    // Tasks waiting (not yet run).
    std::size_t Waiting() const;

private:
    friend class SandboxTimeline;
    struct Task {
        double due;
        std::uint64_t order;
        std::function<void()> run;
    };
    static bool Later(const Task& a, const Task& b);
    void Run();
    // Whether the earliest task waiting is due by `now` and comes before `best`, which it then
    // replaces (virtual clock).
    bool FirstDueBefore(double now, std::optional<std::pair<double, std::uint64_t>>& best);
    // Runs the earliest waiting task on this thread and returns once it has run (virtual clock).
    void RunNext();
    void Wake();

    SandboxTimeline& timeline;
    std::string name;
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::vector<Task> tasks;  // kept as a heap, earliest first
    bool granted = false;  // virtual clock: the timeline has given this thread its next task
    bool running = false;
    bool stopping = false;
    std::thread thread;
};

class SandboxTimeline final : public host::System {
public:
    // virtualClock: wait each frame for what is due (headless runs).
    explicit SandboxTimeline(bool virtualClock);
    ~SandboxTimeline() override;

    // The time every task is measured against, in seconds of the unscaled clock.
    double Now() const { return now.load(std::memory_order_acquire); }
    bool VirtualClock() const { return isVirtual; }

    // Publishes the frame's time and, on a virtual clock, waits for what is due by it.
    void OnInput() override;
    // Moves the clock (tests, and the frame through OnInput).
    void AdvanceTo(double seconds);

    // The timeline of the running host, or null.
    static SandboxTimeline* Current();

private:
    friend class SandboxThread;
    void Attach(SandboxThread& thread);
    void Detach(SandboxThread& thread);

    const bool isVirtual;
    std::atomic<double> now{0};
    std::atomic<std::uint64_t> nextOrder{0};  // posting order, across every thread
    std::mutex threadsMutex;  // guards the list while clients come and go
    std::vector<SandboxThread*> threads;
};

}  // namespace host::clients
