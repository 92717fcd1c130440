#pragma once
// Texts the game uses in more than one place, and the build indexes of its two scenes.

namespace lancer {

struct StringsScript {
    static constexpr const char* LevelLabel = "Level ";
    static constexpr const char* LancerAnimator_Aim = "Aim";
    static constexpr const char* LancerAnimator_Shoot = "Shoot";
    static constexpr const char* Pref_Level = "Level_";
};

struct SceneNames {
    static constexpr int Splash = 0;
    static constexpr int GameArea = 1;
};

}  // namespace lancer
