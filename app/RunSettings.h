#pragma once
// What every command that runs the game shares: where data and content live, the config file,
// the --set overrides and the seed.

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct RunSettings {
    std::string dataDirOption;     // --data-dir; empty: the default
    std::string contentOption;     // --content; empty: found next to the program or the sources
    std::string configFile;        // --config
    std::vector<std::string> sets; // --set PATH=VALUE
    std::uint64_t seed = 1;
    std::string traceFile;

    // Filled by Resolve().
    std::filesystem::path dataDir;
    std::filesystem::path contentRoot;
    nlohmann::json config = nlohmann::json::object();
    std::vector<std::pair<std::string, std::string>> contentOverrides;  // for the host
    std::vector<std::pair<std::string, nlohmann::json>> deviceOverrides; // device.<name>

    // --set sandbox.<client>.<name>=VALUE lands in config["sandbox"], beside the config file's
    // own values (the flag wins).
    // Finds the folders, reads the config and splits the overrides. Throws std::runtime_error
    // with a message for the user (unwritable data directory, unreadable config, bad --set).
    void Resolve();
};

// $XDG_DATA_HOME/lancer, else ~/.local/share/lancer.
std::filesystem::path DefaultDataDir();
// Creates the directory and proves it writable, or throws with a clear message.
void EnsureWritableDirectory(const std::filesystem::path& dir);
// --content, $LANCER_CONTENT, <program>/../share/lancer/content, the source tree's content/.
std::filesystem::path FindContentRoot(const std::string& option);

}  // namespace app
