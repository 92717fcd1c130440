#pragma once
// A readable name for the calling thread, recorded with every call a sandbox client receives
// ("main", "admob", ...). Threads that never named themselves get "thread-" and a short id.

#include <string>
#include <string_view>

namespace host::clients {

void SetThreadName(std::string_view name);
const std::string& ThreadName();

}  // namespace host::clients
