#pragma once
// A component's lifeline for the work an ad network's thread queues for the main thread. The
// network's thread only copies it (the count is atomic); the main thread reads it when the
// work runs and cuts it when the component goes, so work that arrives late does nothing.

#include <memory>
#include <utility>

#include "analytics/ThreadDispatcher.h"

namespace KestrelvaneMediation {

template <class T> class MainThreadLife {
public:
    explicit MainThreadLife(T* self) : cell(std::make_shared<T*>(self)) {}
    ~MainThreadLife() { *cell = nullptr; }
    MainThreadLife(const MainThreadLife&) = delete;
    MainThreadLife& operator=(const MainThreadLife&) = delete;

    // Any thread: runs `work(component)` in the main thread's next drain, if it still lives.
    template <class F> void Post(F work) const { Post(cell, std::move(work)); }

    // The lifeline itself, for a callback kept by someone who may call it after the component
    // is gone (the network's start-up answer).
    using Handle = std::shared_ptr<T*>;
    Handle Share() const { return cell; }
    template <class F> static void Post(const Handle& handle, F work) {
        ThreadDispatcher::Enqueue([handle, work = std::move(work)]() mutable {
            if (T* self = *handle) work(*self);
        });
    }

private:
    std::shared_ptr<T*> cell;
};

}  // namespace KestrelvaneMediation
