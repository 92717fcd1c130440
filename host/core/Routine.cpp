#include "host/core/Routine.h"

#include "host/core/Host.h"
#include "host/core/RoutineScheduler.h"

namespace host {

namespace {
void Suspend(Routine::Handle h, WaitKind kind, double until = 0) {
    const Host::Clock& c = Host::Current().Clocks();
    WaitState& w = h.promise().wait;
    w.kind = kind;
    w.frame = c.frameCount;
    w.until = until;
}
}  // namespace

template <>
void WaitForSeconds::Awaiter::await_suspend(Routine::Handle h) const {
    Suspend(h, WaitKind::GameTime, Host::Current().Clocks().time + seconds);
}

template <>
void WaitForSecondsRealtime::Awaiter::await_suspend(Routine::Handle h) const {
    Suspend(h, WaitKind::RealTime, Host::Current().Clocks().realtime + seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const { Suspend(h, WaitKind::Frame); }

void WaitUntil::Awaiter::await_suspend(Routine::Handle h) const {
    Suspend(h, WaitKind::Until);
    h.promise().wait.predicate = predicate;
}

bool Routine::Awaiter::await_suspend(Handle parent) {
    Suspend(parent, WaitKind::Routine);
    // The child runs as a routine of the host under the owner of the routine being waited in;
    // one that is over at once lets the parent go on without a wait.
    return !Host::Current().Routines().StartChild(parent, std::move(child));
}

}  // namespace host
