#pragma once
// Application tokens and SDK keys never reach a log line, the trace or the event store in full:
// they are shown by their first four characters, enough to tell two keys apart.

#include <string>
#include <string_view>

namespace host::clients {

// "2fm9x4kd7o3k" -> "2fm9…"; keys of fewer than eight characters -> "****"; empty stays empty.
std::string MaskSecret(std::string_view secret);

}  // namespace host::clients
