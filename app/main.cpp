// lancer: the game, its headless runner and its tools in one program.

#include <CLI/CLI.hpp>
#include <iostream>
#include <string_view>

#include "app/EventsCommand.h"
#include "app/LevelsCommand.h"
#include "app/PrefsCommand.h"
#include "app/PlayCommand.h"
#include "app/RunSettings.h"
#include "app/SimCommand.h"

int main(int argc, char** argv) {
    CLI::App root{"Lancer: a one-finger spear game, with its services layer and game host", "lancer"};
    root.require_subcommand(1);
    root.fallthrough();
    app::RunSettings settings;
    root.add_option("--data-dir", settings.dataDirOption,
                    "Folder of the preference and event stores (default $XDG_DATA_HOME/lancer)")
        ->check(CLI::Validator(
            [](std::string& dir) { return dir.empty() ? std::string("expected a folder; found an empty name") : std::string(); },
            "DIR"));
    auto dataDir = [&settings] {
        return settings.dataDirOption.empty() ? app::DefaultDataDir() : std::filesystem::path(settings.dataDirOption);
    };

    app::AddPlayCommand(root, settings);
    app::AddSimCommand(root, settings);
    AddPrefsCommand(root, dataDir);
    AddEventsCommand(root, dataDir);
    app::AddLevelsCommand(root, settings);

    try {
        // CLI11 reads "--data-dir=" as no value at all and takes the next word (the command)
        // as the folder; say what is wrong instead of "A subcommand is required".
        for (int i = 1; i < argc; ++i)
            if (std::string_view(argv[i]) == "--data-dir=")
                throw CLI::ValidationError("--data-dir", "expected a folder; found an empty name");
        root.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return root.exit(e);
    }
    return 0;
}
