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
        tasks.push_back({timeline.Now() + std::max(0.0, delaySeconds), nextOrder++, std::move(task)});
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
        changed.wait(lock, [&] { return stopping || (!tasks.empty() && tasks.front().due <= timeline.Now() + TIME_EPSILON); });
        if (stopping) return;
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

void SandboxThread::SettleUpTo(double t) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return stopping || (!running && (tasks.empty() || tasks.front().due > t + TIME_EPSILON)); });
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
    std::vector<SandboxThread*> snapshot;
    {
        std::lock_guard lock(threadsMutex);
        snapshot = threads;
    }
    for (SandboxThread* t : snapshot) t->Wake();
    if (!isVirtual) return;
    // A task may post a follow-up on another thread that is due by now too: settle until a
    // whole round finds every thread quiet.
    bool quiet = false;
    while (!quiet) {
        for (SandboxThread* t : snapshot) t->SettleUpTo(seconds);
        quiet = true;
        for (SandboxThread* t : snapshot) {
            std::lock_guard lock(t->mutex);
            if (t->running || (!t->tasks.empty() && t->tasks.front().due <= seconds + TIME_EPSILON)) quiet = false;
        }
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
