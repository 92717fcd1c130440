#pragma once
// The operating system's default application preferences, where the consent platform writes
// "IABTCF_gdprApplies" (int) and "IABTCF_PurposeConsents" (text).

#include "host/prefs/PrefsFacade.h"

namespace host {

struct DefaultPreferencesTag {
    static constexpr const char* NAME = "DefaultPreferences";
};
using DefaultPreferences = PrefsFacade<DefaultPreferencesTag>;

}  // namespace host
