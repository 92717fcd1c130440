/*
 * Runs coroutines and delayed calls for components. Start and StartChild resume a routine at once
 * up to its first wait; RunDue later resumes those whose wait is over, and Settle frees a finished
 * one and hands control to the parent awaiting it. Entries are addressed by slot because the
 * vector may grow while a routine runs, and running holds the slots now executing, innermost last.
 * Delayed calls sit in a separate list that RunDueInvokes works through by game time.
 */
#include "host/core/RoutineScheduler.h"

#include <algorithm>
#include <string>

#include "host/core/HookGuard.h"
#include "host/core/Host.h"
#include "host/core/Log.h"

namespace host {

RoutineScheduler::RoutineScheduler(const Host& h) : host(h) {
    running.reserve(16);  // nesting depth; kept small so resuming never allocates
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

// A coroutine may be destroyed only while suspended, so this must not be called from inside a
// routine.
void RoutineScheduler::Clear() {
    for (auto& e : routines)
        if (e.handle) e.handle.destroy();
    routines.clear();
    invokes.clear();
}

// ---------------------------------------------------------------- routines

RoutineId RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    const std::uint64_t id = nextRoutineId++;
    const std::size_t slot = routines.size();
    routines.push_back({h, &owner, id});
    Resume(slot);
    Settle(slot);
    // The id is returned even if the routine has already ended; Running then answers false for it.
    return RoutineId{id};
}

// Returns true when the parent may go on at once, false when it has to suspend; Routine::Awaiter
// negates this for await_suspend. The child runs nested inside the parent's resume, so both slots
// are in running.
bool RoutineScheduler::StartChild(Routine::Handle parent, Routine child) {
    // The awaiting routine is the one executing now.
    if (running.empty() || routines[running.back()].handle != parent) return true;
    const std::size_t parentSlot = running.back();
    Routine::Handle h = child.Release();
    if (!h) return true;
    const std::size_t slot = routines.size();
    // Sharing the parent's owner lets StopAll reach the child too.
    routines.push_back({h, routines[parentSlot].owner, nextRoutineId++});
    routines[slot].parent = parentSlot;
    routines[parentSlot].child = slot;
    parent.promise().wait.routine = routines[slot].id;
    Resume(slot);
    RoutineEntry& c = routines[slot];
    if (!c.handle.done() && !c.stopped) return false;
    // Over at once: the parent goes on without suspending, unless it was stopped meanwhile.
    End(slot);
    // False makes a stopped parent suspend, after which Settle can destroy its frame.
    return !routines[parentSlot].stopped;
}

void RoutineScheduler::Resume(std::size_t slot) {
    running.push_back(slot);
    // Copied out because the routine may start others, which can move the entries.
    Routine::Handle h = routines[slot].handle;
    h.resume();
    running.pop_back();
}

// Climbs the chain of waiting parents: when C ends, B, which awaited it, is resumed, and if B ends
// by that, its parent A follows in the next round.
void RoutineScheduler::Settle(std::size_t slot) {
    for (;;) {
        RoutineEntry& e = routines[slot];
        if (!e.handle || (!e.handle.done() && !e.stopped)) return;
        // Read before End, which clears the link.
        const std::size_t parent = e.parent;
        End(slot);
        if (parent == NONE) return;
        const RoutineEntry& p = routines[parent];
        if (!p.handle || p.stopped || IsRunning(parent)) return;
        Resume(parent);
        slot = parent;
    }
}

// Frees the frame and cuts the links but keeps the slot, so other indexes stay valid. An exception
// that ended the routine is logged here and goes no further: an awaiting parent continues as if
// the child had finished normally.
void RoutineScheduler::End(std::size_t slot) {
    RoutineEntry& e = routines[slot];
    if (e.handle) {
        if (e.handle.done())
            if (auto err = e.handle.promise().error) {
                try {
                    std::rethrow_exception(err);
                } catch (const std::exception& ex) {
                    Log::Error(std::string("a routine of ") + e.owner->TypeName() + " on " + e.owner->gameObject().Path() +
                               " failed: " + ex.what());
                } catch (...) {
                    Log::Error(std::string("a routine of ") + e.owner->TypeName() + " on " + e.owner->gameObject().Path() +
                               " failed");
                }
            }
        e.handle.destroy();
        e.handle = {};
    }
    e.stopped = true;
    anyEnded = true;
    if (e.child != NONE) {
        routines[e.child].parent = NONE;  // a child outlives its stopped parent
        e.child = NONE;
    }
    if (e.parent != NONE) {
        RoutineEntry& p = routines[e.parent];
        p.child = NONE;
        // Resumed at once by Settle, or in the next routine phase when the child was stopped.
        if (p.handle) p.handle.promise().wait.kind = WaitKind::None;
        e.parent = NONE;
    }
}

void RoutineScheduler::StopAt(std::size_t slot) {
    RoutineEntry& e = routines[slot];
    if (e.stopped || !e.handle) return;
    e.stopped = true;
    // A routine that stops itself is freed once it has suspended.
    if (!IsRunning(slot)) End(slot);
}

void RoutineScheduler::Stop(RoutineId id) {
    for (std::size_t i = 0; i < routines.size(); ++i)
        if (routines[i].id == id.value) StopAt(i);
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (std::size_t i = 0; i < routines.size(); ++i)
        if (routines[i].owner == &owner) StopAt(i);
}

// True at any depth: a parent inside StartChild counts while its child executes.
bool RoutineScheduler::IsRunning(std::size_t slot) const {
    return std::find(running.begin(), running.end(), slot) != running.end();
}

bool RoutineScheduler::Running(std::uint64_t id) const {
    for (auto& e : routines)
        if (e.id == id) return e.handle && !e.stopped;
    return false;
}

std::size_t RoutineScheduler::Count() const {
    std::size_t n = 0;
    for (auto& e : routines) n += (e.handle && !e.stopped) ? 1 : 0;
    return n;
}

bool RoutineScheduler::Ready(const WaitState& w) const {
    const Host::Clock& clock = host.Clocks();
    // A routine that suspended in frame 10 is first due in frame 11, however short its wait.
    if (w.frame >= clock.frameCount) return false;
    switch (w.kind) {
        case WaitKind::None:
        case WaitKind::Frame: return true;
        // The tolerance keeps a small rounding error in the clock from costing another frame.
        case WaitKind::GameTime: return clock.time + Host::Clock::EPSILON >= w.until;
        case WaitKind::RealTime: return clock.realtime + Host::Clock::EPSILON >= w.until;
        case WaitKind::Until: return !w.predicate || !*w.predicate || (*w.predicate)();
        case WaitKind::Routine: return false;  // the child resumes it
    }
    return false;
}

void RoutineScheduler::RunDue() {
    // Routines started meanwhile have run up to their first wait already: not this pass.
    for (std::size_t i = 0, n = routines.size(); i < n; ++i) {
        const RoutineEntry& e = routines[i];
        if (!e.handle || e.stopped || !Ready(e.handle.promise().wait)) continue;
        Resume(i);
        Settle(i);
    }
    // Moving entries would make the slots in running wrong, so this waits until nothing executes.
    if (anyEnded && running.empty()) Compact();
}

void RoutineScheduler::Compact() {
    // Order is kept (a parent always lies before its child); links follow the moves.
    std::size_t w = 0;
    for (std::size_t r = 0; r < routines.size(); ++r) {
        if (!routines[r].handle) continue;
        // With slot 0 ended, a parent in 1 and its child in 2, the parent moves to 0 and the
        // child's link becomes 0; then the child moves to 1 and the parent's link becomes 1.
        if (w != r) {
            RoutineEntry& e = routines[r];
            if (e.parent != NONE) routines[e.parent].child = w;
            if (e.child != NONE) routines[e.child].parent = w;
            routines[w] = e;
        }
        ++w;
    }
    routines.erase(routines.begin() + static_cast<std::ptrdiff_t>(w), routines.end());
    anyEnded = false;
}

// ---------------------------------------------------------------- delayed calls

void RoutineScheduler::ScheduleInvoke(Component& owner, Component::InvokeKey key, std::function<void()> call,
                                      float delay, float repeat) {
    // A negative delay counts as 0, and a repeat of 0 or less means a single call.
    invokes.push_back({&owner, key, std::move(call), host.Clocks().time + std::max(0.0f, delay), repeat});
}

// Marks entries without erasing them, as RunDueInvokes may be walking the vector. A null key
// matches every call of the owner.
void RoutineScheduler::CancelInvokes(const Component& owner, const Component::InvokeKey* key) {
    for (auto& e : invokes)
        if (e.owner == &owner && (!key || e.key == *key)) e.cancelled = true;
}

// A single call is marked before it runs, so from inside it this no longer finds it; a repeating
// one is still found.
bool RoutineScheduler::HasInvoke(const Component& owner, const Component::InvokeKey* key) const {
    for (auto& e : invokes)
        if (!e.cancelled && e.owner == &owner && (!key || e.key == *key)) return true;
    return false;
}

void RoutineScheduler::RunDueInvokes() {
    if (invokes.empty()) return;
    const double now = host.Clocks().time + Host::Clock::EPSILON;
    bool anyDone = false;
    // With n fixed, a call scheduled during the pass waits for the next one, even with delay 0.
    for (std::size_t i = 0, n = invokes.size(); i < n; ++i) {
        if (invokes[i].cancelled) { anyDone = true; continue; }
        if (now < invokes[i].due) continue;
        // The call may schedule more; keep it out of the vector while it runs.
        auto call = std::move(invokes[i].call);
        Component* owner = invokes[i].owner;
        const float repeat = invokes[i].repeat;
        // Steps from the due time, not from now, so the rhythm does not drift. Each pass makes one
        // call at most: due 1.0, repeat 0.5 and now 2.2 give one call and due 1.5, which the next
        // pass picks up.
        if (repeat > 0) invokes[i].due += repeat;
        else invokes[i].cancelled = true;
        Guarded(*owner, "a delayed call", call);
        // Indexed afresh because the call may have grown the vector; one that cancelled itself is
        // not put back.
        if (repeat > 0 && !invokes[i].cancelled) invokes[i].call = std::move(call);
        anyDone = anyDone || invokes[i].cancelled;
    }
    // Erasing waits until after the loop so that its indexes hold.
    if (anyDone) std::erase_if(invokes, [](const InvokeEntry& e) { return e.cancelled; });
}

}  // namespace host
