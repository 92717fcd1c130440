/*
 * Registers the mesh renderer as a component; its behaviour is inline.
 */
#include "host/render/MeshRenderer.h"

#include "host/core/ComponentRegistry.h"

namespace host {

HOST_REGISTER_COMPONENT(MeshRenderer);

}  // namespace host
