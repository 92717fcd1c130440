#pragma once

#include "host/core/Fields.h"

namespace lancer {

// InProcess takes touches; Paused while the settings are open; Ended from the winning kill on.
enum class GameState { InProcess, Paused, Ended };

const char* GameStateName(GameState state);

}  // namespace lancer

HOST_ENUM_NAMES(lancer::GameState, "InProcess", "Paused", "Ended");
