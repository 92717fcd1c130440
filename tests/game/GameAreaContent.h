#pragma once
// A game area and its levels in a few lines of content, for the game's tests and benchmarks: a
// camera rig, the controller with its handlers, the level manager and the screen; a level of
// enemies (each a root with a head and a hip), a lancer and a camera marker.

#include <string>

namespace gamecontent {

// A level of `enemies` enemies (the first with a head part), a lancer and a camera marker.
inline std::string LevelTemplate(int enemies, bool cameraMarker = true) {
    std::string list, objects;
    for (int i = 0; i < enemies; ++i) {
        list += (i ? ", " : "") + std::string(R"({"ref": "Enemy)") + std::to_string(i) + R"(", "component": "EnemyBaseController"})";
        objects += R"(, {"name": "Enemy)" + std::to_string(i) + R"(", "position": [)" + std::to_string(i * 2) +
                   R"(, 10, 0], "components": [{"type": "EnemyBaseController"}],
                     "children": [{"name": "Head", "components": [{"type": "EnemyBodyPart", "enemyBodyPartIs": "Head"}]},
                                  {"name": "Hip", "components": [{"type": "EnemyBodyPart", "enemyBodyPartIs": "Hip"}]}]})";
    }
    return R"({"name": "Level", "components": [{"type": "LevelData", "GoalScore": 99, "AllEnemies": [)" + list +
           R"(], "MainLancer": {"ref": "Lancer", "component": "SpringLancerInput"})" +
           (cameraMarker ? R"(, "CameraPos": {"ref": "CameraPos"})" : "") + R"(}],
        "children": [{"name": "Lancer", "components": [{"type": "SpringLancerInput"}]},
                     {"name": "CameraPos", "position": [0, 5, -20], "rotation": [10, 0, 0]})" +
           objects + "]}";
}

inline const char* GAME_AREA = R"({"objects": [
  {"name": "CameraRig", "position": [0, 0, -30], "children": [
     {"name": "Camera", "components": [{"type": "Camera", "fieldOfView": 60}]}]},
  {"name": "GameArea", "components": [
     {"type": "GameAreaHandler", "gameData": {"asset": "data/GameData"},
      "MainCameraHolder": {"ref": "CameraRig"}, "MainCamera": {"ref": "CameraRig/Camera", "component": "Camera"},
      "gameManager": {"ref": "GameArea", "component": "GameManager"},
      "gameUiManager": {"ref": "Canvas", "component": "GameUiManager"},
      "gameTimeManager": {"ref": "GameArea", "component": "GameTimeManager"},
      "levelManager": {"ref": "Levels", "component": "LevelManager"}},
     {"type": "GameManager", "gameAreaHandler": {"ref": "GameArea"}},
     {"type": "GameTimeManager"}]},
  {"name": "Levels", "components": [{"type": "LevelManager", "gameAreaHandler": {"ref": "GameArea"},
     "levelsDataHolder": {"asset": "data/Levels"}}]},
  {"name": "Canvas", "components": [{"type": "GameUiManager", "gameAreaHandler": {"ref": "GameArea"},
      "LevelNumberText": {"ref": "Canvas/Label", "component": "Text"}, "WinScreenBase": {"ref": "Canvas/Win"},
      "RestartLevelBtn": {"ref": "Canvas/Restart", "component": "Button"},
      "SettingBtnOn": {"ref": "Canvas/SettingsOn", "component": "Button"},
      "SettingBtnOff": {"ref": "Canvas/SettingsOff", "component": "Button"},
      "TutorialBase": {"ref": "Canvas/Tutorial"}}],
   "children": [
     {"name": "Label", "components": [{"type": "Text"}]},
     {"name": "Win", "active": false},
     {"name": "Restart", "components": [{"type": "Button"}]},
     {"name": "SettingsOn", "components": [{"type": "Button"}]},
     {"name": "SettingsOff", "components": [{"type": "Button"}]},
     {"name": "Tutorial", "active": false}]}
]})";

}  // namespace gamecontent
