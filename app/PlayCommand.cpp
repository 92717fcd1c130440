#include "app/PlayCommand.h"

#include <cstdio>

#include "app/SimCommand.h"

namespace app {

CLI::App* AddPlayCommand(CLI::App& root, RunSettings& settings) {
    CLI::App* play = root.add_subcommand("play", "Play the game (the headless demo where no window can open)");
    AddRunOptions(*play, settings);
    play->callback([&settings] {
        // The windowed shell is not part of this build yet: show what the game does headless.
        std::printf("lancer play: no window in this build; running the headless demo (lancer sim) instead\n");
        SimOptions demo;
        demo.seconds = 10;
        throw CLI::RuntimeError(RunSim(settings, demo));
    });
    return play;
}

}  // namespace app
