#pragma once
// What the AdMob format adapters share: the way a network callback reaches its adapter on the
// main thread, and the load retry back-off.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "analytics/ThreadDispatcher.h"
#include "host/clients/admob/AdMobClient.h"

namespace KestrelvaneMediation {

// The seconds before the next load after a failure, the counter already increased:
// 2, 4, 8, 16, 32, then 64 for good.
inline float AdmobRetryDelay(int retryAttempt) { return static_cast<float>(std::pow(2.0, std::min(6, retryAttempt))); }

// Carries network callbacks to an adapter on the main thread. The network's handlers hold a
// copy of the cell (any thread may copy or drop it); only the main thread reads or clears what
// is in it, so a callback that arrives after the adapter is gone does nothing.
template <class T> class MainThreadLifeline {
public:
    explicit MainThreadLifeline(T* owner) : cell(std::make_shared<T*>(owner)) {}
    ~MainThreadLifeline() { *cell = nullptr; }
    MainThreadLifeline(const MainThreadLifeline&) = delete;
    MainThreadLifeline& operator=(const MainThreadLifeline&) = delete;

    class Handle {
    public:
        // Any thread: queues `work(owner)` for the main thread's next drain.
        template <class F> void Enqueue(F work) const {
            ThreadDispatcher::Enqueue([cell = cell, work = std::move(work)]() mutable {
                if (T* owner = *cell) work(*owner);
            });
        }

    private:
        friend class MainThreadLifeline;
        explicit Handle(std::shared_ptr<T*> c) : cell(std::move(c)) {}
        std::shared_ptr<T*> cell;
    };
    Handle Share() const { return Handle(cell); }

private:
    std::shared_ptr<T*> cell;
};

// Texts for log lines.
inline std::string BoolText(bool value) { return value ? "True" : "False"; }

}  // namespace KestrelvaneMediation
