/*
 * Collects callbacks from other threads in a locked queue and runs them on the main thread in
 * LateUpdate. The atomic flag mirrors whether the queue is empty and changes only under the lock,
 * so the two agree whenever the lock is free.
 */
#include "analytics/ThreadDispatcher.h"

#include <exception>

#include "analytics/AnalyticsManager.h"
#include "host/core/ComponentRegistry.h"
#include "host/core/Host.h"

namespace KestrelvaneMediation {

HOST_REGISTER_COMPONENT(ThreadDispatcher);

struct ThreadDispatcherReset {
    // Callbacks of an ended run hold on to its objects: they never run in the next one.
    static void AtRunEnd() {
        std::lock_guard lock(ThreadDispatcher::adEventsQueueLock);
        ThreadDispatcher::adEventsQueue.clear();
        ThreadDispatcher::adEventsQueueEmpty.store(true, std::memory_order_release);
        ThreadDispatcher::isInitialized = false;
    }
};

HOST_RESET_AT_RUN_END(&ThreadDispatcherReset::AtRunEnd);

void ThreadDispatcher::Initialize() {
    if (isInitialized) return;
    // Set before the object is created, so a nested call during creation returns at once.
    isInitialized = true;
    host::Object& object = host::Host::Current().CreateObject("Thread Dispatcher");
    object.AddComponent<ThreadDispatcher>();
    object.DontDestroyOnLoad();
}

void ThreadDispatcher::Enqueue(std::function<void()> action) {
    std::lock_guard lock(adEventsQueueLock);
    adEventsQueue.push_back(std::move(action));
    adEventsQueueEmpty.store(false, std::memory_order_release);
}

void ThreadDispatcher::LateUpdate() { DrainQueue(); }

void ThreadDispatcher::DrainQueue() {
    if (adEventsQueueEmpty.load(std::memory_order_acquire)) return;
    // Held while the callbacks run, so another thread's Enqueue waits until the drain ends.
    std::lock_guard lock(adEventsQueueLock);
    while (!adEventsQueue.empty()) {
        // Taken out before it runs, so a callback that throws or drains the queue itself is not
        // run twice.
        std::function<void()> action = std::move(adEventsQueue.front());
        adEventsQueue.pop_front();
        if (action) {
            try {
                action();
            } catch (const std::exception& e) {
                AnalyticsManager::SendErrorsEvent(e.what());
            } catch (...) {
                AnalyticsManager::SendErrorsEvent("unknown exception");
            }
        }
        // If A queues B, the flag turns false and then true again here, yet B still runs because
        // the loop tests the queue itself.
        adEventsQueueEmpty.store(true, std::memory_order_release);
    }
}

void ThreadDispatcher::OnDisable() { isInitialized = false; }

}  // namespace KestrelvaneMediation
