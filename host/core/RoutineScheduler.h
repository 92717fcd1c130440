#pragma once
// The host's routines and delayed calls: what each waits for, and resuming the ones that are due
// in the routine phase of the frame (after Update, before LateUpdate).
//
// A routine awaiting a child (`co_await Child()`) is not polled: the child resumes its parent at
// once when it runs to its end, so a wait on a child costs nothing per frame. A child that is
// stopped lets its parent go on in the next routine phase. Stopping a parent leaves its child
// running to its own end (as the usual engine does); the parent just never resumes. Both end
// with their owner, which they share.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "host/core/Component.h"
#include "host/core/Routine.h"

namespace host {

class Host;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Host& host);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // ---- routines ----
    // Runs at once up to its first wait.
    RoutineId Start(Component& owner, Routine routine);
    // A routine awaited by the innermost running one, `parent`: same owner. Whether the child
    // has already ended (the parent then goes on without suspending).
    bool StartChild(Routine::Handle parent, Routine child);
    void Stop(RoutineId id);
    void StopAll(const Component& owner);
    bool Running(std::uint64_t id) const;
    std::size_t Count() const;
    void RunDue();

    // ---- delayed calls ----
    void ScheduleInvoke(Component& owner, Component::InvokeKey key, std::function<void()> call, float delay,
                        float repeat);
    void CancelInvokes(const Component& owner, const Component::InvokeKey* key);
    bool HasInvoke(const Component& owner, const Component::InvokeKey* key) const;
    void RunDueInvokes();

    // Drops everything without running it (the host is going away).
    void Clear();

private:
    static constexpr std::size_t NONE = static_cast<std::size_t>(-1);
    struct RoutineEntry {
        Routine::Handle handle;  // null once ended
        Component* owner;
        std::uint64_t id;
        bool stopped = false;
        std::size_t parent = NONE;  // the entry waiting for this one to end
        std::size_t child = NONE;   // the entry this one waits for
    };
    bool IsRunning(std::size_t slot) const;
    bool Ready(const WaitState& wait) const;
    void Resume(std::size_t slot);
    // After a resumption: an ended routine is freed and its waiting parent resumed, up the chain.
    void Settle(std::size_t slot);
    // Frees an ended or stopped routine and unlinks it from its parent and child.
    void End(std::size_t slot);
    void StopAt(std::size_t slot);
    void Compact();

    const Host& host;
    std::vector<RoutineEntry> routines;
    std::uint64_t nextRoutineId = 1;
    // Entries executing right now, innermost last: a routine that awaits a child is still inside
    // its own resumption while the child runs, so neither may be freed by a stop.
    std::vector<std::size_t> running;
    bool anyEnded = false;

    struct InvokeEntry {
        Component* owner;
        Component::InvokeKey key;
        std::function<void()> call;
        double due;
        float repeat;
        bool cancelled = false;
    };
    std::vector<InvokeEntry> invokes;
};

}  // namespace host
