/*
 * Registers the settings component, whose fields are listed in the header.
 */
#include "services/AdjustSettings.h"

#include "host/core/ComponentRegistry.h"

namespace KestrelvaneMediation {

HOST_REGISTER_COMPONENT(AdjustSettings);

}  // namespace KestrelvaneMediation
