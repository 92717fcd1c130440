#include "host/clients/MaskSecret.h"

namespace host::clients {

std::string MaskSecret(std::string_view secret) {
    if (secret.empty()) return {};
    // Four characters of a short key would give away half of it.
    if (secret.size() < 8) return "****";
    return std::string(secret.substr(0, 4)) + "\xE2\x80\xA6";
}

}  // namespace host::clients
