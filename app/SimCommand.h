#pragma once
// `lancer sim`: the game headless on a virtual clock with a fixed frame time, as fast as the
// processor allows; scripted input, a trace, and one summary line at the end.

#include <CLI/CLI.hpp>
#include <optional>

#include "app/RunSettings.h"

namespace app {

struct SimOptions {
    static constexpr double DEFAULT_SECONDS = 10.0;  // the length when neither limit is given
    // With --until-level and neither limit, this many virtual seconds per level to go.
    static constexpr double SECONDS_PER_LEVEL = 60.0;

    // The run ends at whichever limit comes first; zero is a run of no frames.
    std::optional<double> seconds;  // virtual seconds
    std::optional<long> frames;
    double dt = 1.0 / 60.0;
    std::string inputFile;
    bool autoplay = false;          // the bot plays
    std::optional<int> untilLevel;  // ends the run when the stored level number reaches it
};

// Adds the run options every game command shares (--data-dir is the root's).
void AddRunOptions(CLI::App& command, RunSettings& settings);
CLI::App* AddSimCommand(CLI::App& root, RunSettings& settings);
// Runs the simulation; returns the exit code.
int RunSim(RunSettings& settings, const SimOptions& options);

}  // namespace app
