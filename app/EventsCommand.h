#pragma once
// `lancer events`: what the analytics and attribution clients recorded in the event store
// (<dataDir>/events.db). Lists calls (--client, --op, --name, --since; --json for one JSON
// object per line), sums them up (--summary) or writes an HTML report (--report FILE.html).
// Reads only, so it works while the game writes the same store.

#include <CLI/CLI.hpp>
#include <filesystem>
#include <functional>
#include <iostream>
#include <ostream>
#include <string>
#include <vector>

// Adds the `events` subcommand to app. dataDir is called when the command runs, after the
// whole command line (with --data-dir) is parsed. A failure prints its reason to err and
// raises CLI::RuntimeError(1), which app.exit() turns into the exit code.
CLI::App* AddEventsCommand(CLI::App& app, std::function<std::filesystem::path()> dataDir,
                           std::ostream& out = std::cout, std::ostream& err = std::cerr);

// Parses args (after the program name, starting with "events") and runs the command against
// dataDir. Returns the process exit code; --help and errors go to out and err.
int RunEventsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                     std::ostream& out, std::ostream& err);

// --since: seconds since the Unix epoch ("1735689600"), a UTC date and time
// ("2025-01-01", "2025-01-01T12:00", "2025-01-01 12:00:30Z") or an age ("90s", "15m", "2h",
// "1d") counted back from `now`. False when the text is none of these.
bool ParseSince(const std::string& text, double now, double& since);
