#include "host/clients/SandboxTimeline.h"

#include <algorithm>

#include "host/clients/ThreadName.h"
#include "host/core/Log.h"

namespace host::clients {

namespace {
// The frame clock adds up frame times; a task due at exactly n frames must not miss its frame.
constexpr double TIME_EPSILON = 1e-7;
}  // namespace

// Earliest first; equal times in the order they were posted.
bool SandboxThread::Later(const Task& a, const Task& b) { return a.due != b.due ? a.due > b.due : a.order > b.order; }

// ------------------------------------------------------------------ thread

SandboxThread::SandboxThread(SandboxTimeline& t, std::string threadName) : timeline(t), name(std::move(threadName)) {
    thread = std::thread([this] { Run(); });
    timeline.Attach(*this);
}

SandboxThread::~SandboxThread() {
    timeline.Detach(*this);
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    thread.join();
}

void SandboxThread::After(double delaySeconds, std::function<void()> task) {
    {
        std::lock_guard lock(mutex);
        tasks.push_back({timeline.Now() + std::max(0.0, delaySeconds),
                         timeline.nextOrder.fetch_add(1, std::memory_order_relaxed), std::move(task)});
        std::push_heap(tasks.begin(), tasks.end(), Later);
    }
    changed.notify_all();
}

void SandboxThread::At(double seconds, std::function<void()> task) { After(seconds - timeline.Now(), std::move(task)); }

double SandboxThread::Now() const { return timeline.Now(); }

std::size_t SandboxThread::Waiting() const {
    std::lock_guard lock(mutex);
    return tasks.size();
}

void SandboxThread::Wake() {
    // Taking the lock orders this after the worker's last look at the clock: no lost wake-up.
    { std::lock_guard lock(mutex); }
    changed.notify_all();
}

void SandboxThread::Run() {
    SetThreadName(name);
    std::unique_lock lock(mutex);
    while (true) {
        // On a virtual clock the timeline says when; on a real one the clock does.
        changed.wait(lock, [&] {
            return stopping || granted ||
                   (!timeline.isVirtual && !tasks.empty() && tasks.front().due <= timeline.Now() + TIME_EPSILON);
        });
        if (stopping) return;
        granted = false;
        if (tasks.empty()) continue;
        std::pop_heap(tasks.begin(), tasks.end(), Later);
        Task task = std::move(tasks.back());
        tasks.pop_back();
        running = true;
        lock.unlock();
        try {
            task.run();
        } catch (const std::exception& e) {
            Log::Error(name + ": a sandbox answer failed: " + e.what());
        } catch (...) {
            Log::Error(name + ": a sandbox answer failed");
        }
        lock.lock();
        running = false;
        changed.notify_all();
    }
}

bool SandboxThread::FirstDueBefore(double t, std::optional<std::pair<double, std::uint64_t>>& best) {
    std::lock_guard lock(mutex);
    if (tasks.empty() || tasks.front().due > t + TIME_EPSILON) return false;
    const std::pair<double, std::uint64_t> key{tasks.front().due, tasks.front().order};
    if (best && *best < key) return false;
    best = key;
    return true;
}

void SandboxThread::RunNext() {
    std::unique_lock lock(mutex);
    granted = true;
    changed.notify_all();
    changed.wait(lock, [&] { return stopping || (!granted && !running); });
}

// ------------------------------------------------------------------ timeline

namespace {
std::atomic<SandboxTimeline*> current{nullptr};
}

SandboxTimeline::SandboxTimeline(bool virtualClock) : isVirtual(virtualClock) {
    current.store(this, std::memory_order_release);
}

SandboxTimeline::~SandboxTimeline() {
    SandboxTimeline* self = this;
    current.compare_exchange_strong(self, nullptr);
}

SandboxTimeline* SandboxTimeline::Current() { return current.load(std::memory_order_acquire); }

void SandboxTimeline::OnInput() {
    AdvanceTo(Host::Current().Clocks().realtime);
}

void SandboxTimeline::AdvanceTo(double seconds) {
    now.store(seconds, std::memory_order_release);
    if (!isVirtual) {
        std::lock_guard lock(threadsMutex);
        for (SandboxThread* t : threads) t->Wake();
        return;
    }
    // One task at a time, the earliest of all threads first; a task may post follow-ups due by
    // now on any thread, so the choice is made afresh after each.
    for (;;) {
        SandboxThread* next = nullptr;
        {
            std::lock_guard lock(threadsMutex);
            std::optional<std::pair<double, std::uint64_t>> best;
            for (SandboxThread* t : threads)
                if (t->FirstDueBefore(seconds, best)) next = t;
        }
        if (!next) return;
        next->RunNext();
    }
}

void SandboxTimeline::Attach(SandboxThread& t) {
    std::lock_guard lock(threadsMutex);
    threads.push_back(&t);
}

void SandboxTimeline::Detach(SandboxThread& t) {
    std::lock_guard lock(threadsMutex);
    std::erase(threads, &t);
}

}  // namespace host::clients
