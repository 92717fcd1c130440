#pragma once
// The static preference calls that game and services code make, forwarded to the set of
// preferences the host bound. PlayerPrefs and DefaultPreferences are its two instances.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/prefs/PrefsDomain.h"

namespace host {

template <class Tag>
class PrefsFacade {
public:
    // The host binds a set at start and unbinds it (nullptr) when the run ends.
    static void Bind(PrefsDomain* domain) { bound = domain; }
    // Unbinds only if still bound to `domain` (a closing store calls this).
    static void Unbind(const PrefsDomain* domain) {
        if (bound == domain) bound = nullptr;
    }
    static PrefsDomain* Bound() { return bound; }

    static bool SetInt(std::string_view key, std::int32_t value) { return Domain().SetInt(key, value); }
    static std::int32_t GetInt(std::string_view key, std::int32_t def = 0) { return Domain().GetInt(key, def); }
    static bool SetFloat(std::string_view key, float value) { return Domain().SetFloat(key, value); }
    static float GetFloat(std::string_view key, float def = 0.0f) { return Domain().GetFloat(key, def); }
    static bool SetString(std::string_view key, std::string_view value) { return Domain().SetString(key, value); }
    static std::string GetString(std::string_view key, std::string_view def = {}) {
        return Domain().GetString(key, def);
    }
    static bool HasKey(std::string_view key) { return Domain().HasKey(key); }
    static bool DeleteKey(std::string_view key) { return Domain().DeleteKey(key); }
    static bool DeleteAll() { return Domain().DeleteAll(); }
    static std::uint64_t Writes() { return Domain().Writes(); }
    // Every write is already committed; kept for callers that ask for it.
    static void Save() {}

private:
    // Code that runs outside a host has a wiring fault; saying so beats losing the value.
    static PrefsDomain& Domain() {
        if (bound == nullptr) throw std::logic_error(std::string(Tag::NAME) + " used with no preference store bound");
        return *bound;
    }

    static inline PrefsDomain* bound = nullptr;
};

}  // namespace host
