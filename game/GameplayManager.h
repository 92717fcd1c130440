#pragma once
// Every level attempt (first play, restart, next level) is a fresh load of the game area.

namespace lancer {

class GameplayManager {
public:
    static void LoadGameArea();
};

}  // namespace lancer
