#pragma once
// `lancer levels check`: validates every level of the content's level list (the enemy list
// against the enemies, the lancer's references, portal pairs, the layers the forward ray sees)
// and proves each one winnable by letting the autoplay bot play it headless with a fixed seed,
// each level in a fresh host that goes straight to the game area. One row per level, a
// progress line per level on standard error, --json for tools; the exit status is 1 when any
// level fails or cannot be loaded. With --pictures DIR each level is also pictured in a
// hidden window at the bot's first aim, its aim line drawn (app/LevelPictures.h).

#include <CLI/CLI.hpp>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "app/RunSettings.h"

namespace app {

class LevelPictures;

struct LevelsCheckOptions {
    bool json = false;
    double secondsPerLevel = 60;  // game seconds the bot has to win a level
    double dt = 1.0 / 60.0;
    // Where each level that loads is pictured, at the bot's first aim; null: no pictures.
    LevelPictures* pictures = nullptr;
};

struct LevelCheck {
    int level = 0;             // zero-based number in the level list
    std::string templatePath;  // "levels/Level01"
    bool loaded = false;
    int enemies = 0;
    int items = 0;
    std::vector<std::string> problems;  // what the validation found, or why it did not load
    bool won = false;
    int touches = 0;
    double seconds = 0;  // game seconds until the winning kill, or played without one
    // With pictures: the file written in the pictures' folder ("Level01.png"), or empty and
    // why not ("the bot never aimed").
    std::string picture;
    std::string noPicture;

    bool Passed() const { return loaded && problems.empty() && won; }
    // "won", "not won in 60 s", "invalid", "cannot be loaded".
    std::string Result(double secondsPerLevel) const;
};

// Checks every level of settings' content (settings resolved; the data directory is left
// alone: each level runs on a scratch store). `progress` hears each level as it starts.
std::vector<LevelCheck> CheckLevels(const RunSettings& settings, const LevelsCheckOptions& options,
                                    const std::function<void(int index, int count, const std::string& level)>& progress = {});

CLI::App* AddLevelsCommand(CLI::App& root, RunSettings& settings, std::ostream& out = std::cout,
                           std::ostream& err = std::cerr);

}  // namespace app
