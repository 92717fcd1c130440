#pragma once
// What every command that runs the game shares: where data and content live, the config file,
// the --set overrides and the seed.

#include <array>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

// One device fact to replace, and where it was written ("run.json: device.systemMemoryMB",
// "--set device.systemMemoryMB") for messages.
struct DeviceOverride {
    std::string where;
    std::string name;
    nlohmann::json value;
};

// The config's "screen" (or --set screen.<name>=VALUE): what is given replaces the default.
// A window's screen is its drawing surface, whatever width and height say.
struct ScreenSettings {
    std::optional<int> width, height;           // pixels
    std::optional<float> dpi;
    std::optional<std::array<float, 4>> safeArea;  // x, y, width, height in pixels
    // A phone's notch and home indicator: pixels at the top and at the bottom kept out of the
    // safe area, at any screen size (an explicit safeArea wins over them).
    std::optional<float> notch, homeIndicator;
};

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
    std::vector<DeviceOverride> deviceOverrides; // device, set and --set device.<name>, in that order
    ScreenSettings screen;

    // Finds the folders, reads and checks the config and splits the overrides. One rule holds
    // for the config file and --set alike: every problem is named with the file (or --set) and
    // the member's path; a member nobody knows is warned about and ignored; a value of the wrong
    // kind is refused, and all refusals are reported together. Throws std::runtime_error with a
    // message for the user (unwritable data directory, unreadable config, refused values).
    // --set sandbox.<client>.<name>=VALUE lands in config["sandbox"], beside the config file's
    // own values (the flag wins).
    void Resolve();
};

// $XDG_DATA_HOME/lancer, else ~/.local/share/lancer.
std::filesystem::path DefaultDataDir();
// --content, $LANCER_CONTENT, <program>/../share/lancer/content, the source tree's content/.
std::filesystem::path FindContentRoot(const std::string& option);

}  // namespace app
