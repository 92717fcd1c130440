#pragma once
// `lancer play`: the game for a person. Where no window can open, the headless demo runs.

#include <CLI/CLI.hpp>

#include "app/RunSettings.h"

namespace app {

CLI::App* AddPlayCommand(CLI::App& root, RunSettings& settings);

}  // namespace app
