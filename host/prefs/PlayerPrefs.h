#pragma once
// The game's own preferences, as game and services code reach them.

#include "host/prefs/PrefsFacade.h"

namespace host {

struct PlayerPrefsTag {
    static constexpr const char* NAME = "PlayerPrefs";
};
using PlayerPrefs = PrefsFacade<PlayerPrefsTag>;

}  // namespace host
