#pragma once
// `lancer play`: the game for a person, in a window. Where no window can open, it says so and
// runs the headless demo instead.

#include <CLI/CLI.hpp>

#include "app/RunSettings.h"

namespace app {

CLI::App* AddPlayCommand(CLI::App& root, RunSettings& settings);

}  // namespace app
