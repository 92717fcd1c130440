#include "app/SimCommand.h"

#include <chrono>
#include <cstdio>
#include <iostream>

#include "app/Session.h"
#include "host/core/Log.h"
#include "host/input/InputSystem.h"

namespace app {

namespace {
constexpr double DEFAULT_SECONDS = 10.0;
SimOptions simOptions;
}  // namespace

void AddRunOptions(CLI::App& command, RunSettings& settings) {
    command.add_option("--config", settings.configFile, "JSON config: device facts, sandbox profile, content overrides")
        ->check(CLI::ExistingFile);
    command.add_option("--set", settings.sets,
                       "Override one field, PATH=VALUE (e.g. Services/SDKManager.AD_TIME=5 or device.systemMemoryMB=1024)")
        ->take_all();
    command.add_option("--seed", settings.seed, "Seed of the random numbers");
    command.add_option("--trace", settings.traceFile, "Write the trace (JSON Lines) to this file");
    command.add_option("--content", settings.contentOption, "Folder of the game's content (scenes/, data/, ...)");
}

CLI::App* AddSimCommand(CLI::App& root, RunSettings& settings) {
    CLI::App* sim = root.add_subcommand("sim", "Run the game headless on a virtual clock, as fast as possible");
    AddRunOptions(*sim, settings);
    sim->add_option("--seconds", simOptions.seconds, "Virtual seconds to run (default 10 unless --frames is given)")
        ->check(CLI::NonNegativeNumber);
    sim->add_option("--frames", simOptions.frames, "Frames to run")->check(CLI::NonNegativeNumber);
    sim->add_option("--dt", simOptions.dt, "Frame time in seconds (default 1/60)")->check(CLI::PositiveNumber);
    sim->add_option("--input", simOptions.inputFile, "JSON timeline of touches and pause/resume/quit/low-memory/dialog-button events")
        ->check(CLI::ExistingFile);
    sim->callback([&settings] { throw CLI::RuntimeError(RunSim(settings, simOptions)); });
    return sim;
}

int RunSim(RunSettings& settings, const SimOptions& options) {
    try {
        settings.Resolve();
        Session session(settings);
        // A script with mistakes is reported event by event; the sound events still run.
        if (!options.inputFile.empty() && !session.Input().LoadScript(options.inputFile))
            host::Log::Warning("the input script " + options.inputFile + " has errors; running the events that are sound");
        if (!session.Start()) return 1;

        const double seconds = (options.seconds <= 0 && options.frames <= 0) ? DEFAULT_SECONDS : options.seconds;
        const auto wallStart = std::chrono::steady_clock::now();
        long steps = 0;
        double virtualTime = 0;
        while (!session.Host().QuitRequested()) {
            if (options.frames > 0 && steps >= options.frames) break;
            if (seconds > 0 && virtualTime + 1e-9 >= seconds) break;
            session.Step(options.dt);
            virtualTime += options.dt;
            ++steps;
        }
        session.Quit();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        // Frames the game ran (none while the application was paused) and its scaled seconds.
        const auto& clocks = session.Host().Clocks();
        std::printf("lancer sim: %lld frames, %.2f game seconds, %.3f wall seconds, %.0fx real time\n",
                    static_cast<long long>(clocks.frameCount), clocks.time, wall, wall > 0 ? virtualTime / wall : 0.0);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "lancer sim: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace app
