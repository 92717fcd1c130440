/*
 * Connects to the host's low-memory signal in Start and disconnects in OnDestroy, since the
 * connected lambda holds a bare `this`.
 */
#include "services/LowMemoryScript.h"

#include "host/core/ComponentRegistry.h"
#include "host/core/Host.h"

namespace KestrelvaneMediation {

HOST_REGISTER_COMPONENT(LowMemoryScript);

void LowMemoryScript::Start() { subscription = host().lowMemory.Connect([this] { OptimizeOnLowMemory(); }); }

void LowMemoryScript::OnDestroy() {
    if (subscription) host().lowMemory.Disconnect(subscription);
    // Zero stands for no subscription.
    subscription = 0;
}

void LowMemoryScript::OptimizeOnLowMemory() { host().ReclaimUnusedMemory(); }

}  // namespace KestrelvaneMediation
