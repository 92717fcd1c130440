/*
 * Makes the text data object known through the component registry's macro.
 */
#include "host/core/TextAsset.h"

#include "host/core/ComponentRegistry.h"

namespace host {

HOST_REGISTER_ASSET(TextAsset);

}  // namespace host
