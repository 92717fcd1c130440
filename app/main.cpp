// lancer: the game, its headless runner and its tools in one program.

#include <CLI/CLI.hpp>
#include <iostream>

#include "app/EventsCommand.h"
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
                    "Folder of the preference and event stores (default $XDG_DATA_HOME/lancer)");
    auto dataDir = [&settings] {
        return settings.dataDirOption.empty() ? app::DefaultDataDir() : std::filesystem::path(settings.dataDirOption);
    };

    app::AddPlayCommand(root, settings);
    app::AddSimCommand(root, settings);
    AddPrefsCommand(root, dataDir);
    AddEventsCommand(root, dataDir);

    try {
        root.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return root.exit(e);
    }
    return 0;
}
