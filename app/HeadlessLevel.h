#pragma once
// One level of the content in a fresh headless session that goes straight to the game area at
// that level number: no splash scene and no services start-up, so a tool can play level after
// level quickly. The player's own store is never touched: the session runs on the data
// directory it is given (a scratch one).

#include <functional>

#include "app/Session.h"

namespace lancer {
class LevelData;
class LevelManager;
}  // namespace lancer

namespace app {

class AutoplayBot;

class HeadlessLevel {
public:
    // Builds the game area at `levelNumber` and runs its first frame. `backends` may draw the
    // session somewhere (pictures); the clock stays virtual either way.
    HeadlessLevel(const RunSettings& settings, int levelNumber, double frameSeconds = 1.0 / 60.0,
                  SessionBackends backends = {});

    Session& Run() { return session; }
    host::Host& Host() { return session.Host(); }
    const lancer::LevelManager* Manager() const { return manager; }
    // The built level, or null when it could not be built.
    const lancer::LevelData* Level() const;

    void Step() { session.Step(frameSeconds); }
    // The winning kill happened: the game area ended with the goal reached.
    bool Won() const;
    // Lets the bot play until the level is won or `seconds` of game time have gone by.
    // `beforeStep` runs after the bot has pushed its touches for each frame and before that
    // frame runs: the host still shows the frame before (a lift pushed has not yet lifted).
    bool PlayWithBot(AutoplayBot& bot, double seconds, const std::function<void()>& beforeStep = {});

private:
    Session session;
    double frameSeconds;
    const lancer::LevelManager* manager = nullptr;
};

}  // namespace app
