/*
 * Carries a component's enabled state and forwards its timed work to the host. SetEnabled pairs
 * OnEnable with OnDisable through enabledCalled, while routines and delayed calls start on the
 * host's scheduler with the component as their owner. The host is reached through the object, so
 * delayed calls need an attached component, whereas StartCoroutine checks for one.
 */
#include "host/core/Component.h"

#include "host/core/Host.h"
#include "host/core/RoutineScheduler.h"
#include "host/core/Log.h"
#include "host/core/Object.h"

namespace host {

Component::~Component() = default;

Host& Component::host() const { return object->host(); }

bool Component::isActiveAndEnabled() const {
    return isEnabled && object && object->activeInHierarchy() && !object->IsPrototype();
}

void Component::SetEnabled(bool value) {
    if (isEnabled == value) return;
    isEnabled = value;
    // The flag is already stored, so a change made before Awake or in an inactive object is kept
    // without raising a hook.
    if (!object || object->IsPrototype() || !awoken || !object->activeInHierarchy() || destroyRequested) return;
    try {
        if (value && !enabledCalled) {
            // Set before the hook runs: an OnEnable that calls SetEnabled(false) gets its
            // OnDisable at once, nested inside.
            enabledCalled = true;
            host().QueueStart(*this);
            OnEnable();
        } else if (!value && enabledCalled) {
            enabledCalled = false;
            OnDisable();
        }
    } catch (const std::exception& e) {
        Log::Error(std::string(value ? "OnEnable" : "OnDisable") + " of " + TypeName() + " on " + object->Path() +
                   ": " + e.what());
    }
}

RoutineId Component::StartCoroutine(Routine routine) {
    if (!object || object->IsPrototype() || !object->activeInHierarchy() || destroyRequested) {
        Log::Warning(std::string("a routine of ") + TypeName() + " on " + (object ? object->Path() : "?") +
                     " cannot start: its object is inactive");
        return {};
    }
    return host().Routines().Start(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) {
    // An empty id, as a refused StartCoroutine returns, is ignored.
    if (id) host().Routines().Stop(id);
}

void Component::StopAllCoroutines() { host().Routines().StopAll(*this); }

void Component::ScheduleInvoke(InvokeKey key, std::function<void()> call, float delay, float repeat) {
    host().Routines().ScheduleInvoke(*this, key, std::move(call), delay, repeat);
}
void Component::CancelInvokeKey(const InvokeKey& key) { host().Routines().CancelInvokes(*this, &key); }
bool Component::IsInvokingKey(const InvokeKey& key) const { return host().Routines().HasInvoke(*this, &key); }
// No key is passed, so this covers the component's delayed calls whatever their method.
void Component::CancelInvoke() { host().Routines().CancelInvokes(*this, nullptr); }
bool Component::IsInvoking() const { return host().Routines().HasInvoke(*this, nullptr); }

}  // namespace host
