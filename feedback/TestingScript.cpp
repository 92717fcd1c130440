/*
 * Registers the component type and adds no behaviour of its own.
 */
#include "feedback/TestingScript.h"

#include "host/core/ComponentRegistry.h"

namespace lancer {

HOST_REGISTER_COMPONENT(TestingScript);

}  // namespace lancer
