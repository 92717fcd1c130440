/*
 * Converts consent enums to their names, and a geography's name back to its value. A value outside
 * the enumerators gets the name of the zero value.
 */
#include "host/clients/consent/ConsentClient.h"

namespace host::clients {

const char* ConsentStatusName(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown: return "Unknown";
        case ConsentStatus::NotRequired: return "NotRequired";
        case ConsentStatus::Required: return "Required";
        case ConsentStatus::Obtained: return "Obtained";
    }
    return "Unknown";
}

const char* DebugGeographyName(DebugGeography geography) {
    switch (geography) {
        case DebugGeography::Disabled: return "Disabled";
        case DebugGeography::EEA: return "EEA";
        case DebugGeography::NotEEA: return "NotEEA";
    }
    return "Disabled";
}

// Compares with the names DebugGeographyName gives, case included: "EEA" parses, "eea" gives
// nullopt. A new geography must join this list too, or its name won't parse.
std::optional<DebugGeography> ParseDebugGeography(std::string_view name) {
    for (DebugGeography g : {DebugGeography::Disabled, DebugGeography::EEA, DebugGeography::NotEEA})
        if (name == DebugGeographyName(g)) return g;
    return std::nullopt;
}

}  // namespace host::clients
