/*
 * Each Update rotates the listed targets that still exist; the twin inherits the same SpinOnAxis.
 */
#include "feedback/AutoRotater.h"

#include "host/core/ComponentRegistry.h"
#include "host/core/Object.h"
#include "host/core/Time.h"
#include "host/core/Transform.h"

namespace lancer {

HOST_REGISTER_COMPONENT(AutoRotater);
static const bool registeredServicesTwin = host::ComponentRegistry::Register<KestrelvaneMediation::AutoRotater>();

void AutoRotater::SpinOnAxis() {
    for (auto& entry : RotateObjcets) {
        auto* target = entry.ObjectToSpin.Get();
        if (!target) continue;
        // With ScaledTime, 2 degrees at a time scale of 0.5 becomes 1 per frame, and 0 stops the
        // spin.
        const host::Vector3 angles = entry.ScaledTime ? entry.ObjectSpinSpeed * host::Time::timeScale() : entry.ObjectSpinSpeed;
        target->transform().Rotate(angles);
    }
}

}  // namespace lancer
