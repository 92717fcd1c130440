#pragma once
// `lancer sim`: the game headless on a virtual clock with a fixed frame time, as fast as the
// processor allows; scripted input, a trace, and one summary line at the end.

#include <CLI/CLI.hpp>

#include "app/RunSettings.h"

namespace app {

struct SimOptions {
    double seconds = 0;   // virtual seconds to run; 0 with frames 0: the default length
    long frames = 0;
    double dt = 1.0 / 60.0;
    std::string inputFile;
};

// Adds the run options every game command shares (--data-dir is the root's).
void AddRunOptions(CLI::App& command, RunSettings& settings);
CLI::App* AddSimCommand(CLI::App& root, RunSettings& settings);
// Runs the simulation; returns the exit code.
int RunSim(RunSettings& settings, const SimOptions& options);

}  // namespace app
