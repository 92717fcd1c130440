/*
 * Registers the listener component, which adds no behaviour of its own.
 */
#include "host/audio/AudioListener.h"

#include "host/core/ComponentRegistry.h"

namespace host {

HOST_REGISTER_COMPONENT(AudioListener);

}  // namespace host
