/*
 * OnEnable queues AutoCheckProcess through Invoke, and IsToDestroy is read only when that call
 * runs, so a change during the delay still counts.
 */
#include "feedback/AutoDisablerOrDestroyer.h"

#include "host/core/ComponentRegistry.h"
#include "host/core/Host.h"
#include "host/core/Object.h"

namespace lancer {

HOST_REGISTER_COMPONENT(AutoDisablerOrDestroyer);

void AutoDisablerOrDestroyer::OnEnable() { Invoke(&AutoDisablerOrDestroyer::AutoCheckProcess, DelayToCheck); }

void AutoDisablerOrDestroyer::AutoCheckProcess() {
    if (IsToDestroy) host().Destroy(gameObject());
    else gameObject().SetActive(false);
}

}  // namespace lancer
