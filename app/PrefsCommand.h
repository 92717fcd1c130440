#pragma once
// `lancer prefs list|get|set|delete`: reads and writes the preference store from the shell,
// also while the game runs on the same data directory.

#include <CLI/CLI.hpp>
#include <filesystem>
#include <functional>
#include <iostream>
#include <ostream>
#include <string>
#include <vector>

// Adds the `prefs` subcommand to app. dataDir is called when the command runs, after the
// whole command line (with --data-dir) is parsed. A failure prints its reason to err and
// raises CLI::RuntimeError(1), which app.exit() turns into the exit code.
CLI::App* AddPrefsCommand(CLI::App& app, std::function<std::filesystem::path()> dataDir,
                          std::ostream& out = std::cout, std::ostream& err = std::cerr);

// Parses args (after the program name, starting with "prefs") and runs the command against
// dataDir. Returns the process exit code; --help and errors go to out and err.
int RunPrefsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                    std::ostream& out, std::ostream& err);
