/*
 * Hands joined texts to the host log at information level; whether logging is on is worked out
 * separately, from the stored testing flag or the atomic verbose switch.
 */
#include "services/Print.h"

#include "host/core/ComponentRegistry.h"
#include "host/core/Log.h"
#include "services/SDKManager.h"

namespace KestrelvaneMediation {

HOST_REGISTER_COMPONENT(Print);

bool Print::IsEnabled() { return SDKManager::InTestingMode() || SDKManager::SHOW_VERBOSE.load(); }

void Print::DisplayMessage(std::initializer_list<std::string_view> messages) { host::Log::Info(Join(messages)); }

void Print::DisplayMessage(const std::vector<std::string>& messages) { host::Log::Info(Join(messages)); }

}  // namespace KestrelvaneMediation
