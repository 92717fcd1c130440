/*
 * Registers the canvas component; its sorting order is kept in the header.
 */
#include "host/ui/Canvas.h"

#include "host/core/ComponentRegistry.h"

namespace host {

HOST_REGISTER_COMPONENT(Canvas);

}  // namespace host
