#pragma once
// The main-thread dispatch queue: the outside services' threads hand their callbacks in, the
// main thread runs them after each frame's updates, in the order they were queued.

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

#include "host/core/Component.h"

namespace KestrelvaneMediation {

class ThreadDispatcher : public host::Component {
    HOST_COMPONENT(ThreadDispatcher)
public:
    // Creates the "Thread Dispatcher" object (kept across scene loads) once.
    static void Initialize();
    // Any thread.
    static void Enqueue(std::function<void()> action);

    // Drains the queue (main thread, after all per-frame updates).
    void LateUpdate() override;
    void OnDisable() override;

    // The drain itself, also for code that drives the queue without a frame.
    static void DrainQueue();
    static bool IsInitialized() { return isInitialized; }

private:
    // The queue's lock is re-entrant: a callback may queue another, which runs in the same drain.
    static inline std::recursive_mutex adEventsQueueLock;
    static inline std::deque<std::function<void()>> adEventsQueue;
    // Written under the lock, read without it: an empty frame takes no lock.
    static inline std::atomic<bool> adEventsQueueEmpty{true};
    static inline bool isInitialized = false;

    friend struct ThreadDispatcherReset;
};

}  // namespace KestrelvaneMediation
