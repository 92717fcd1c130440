#pragma once
// The hub of the game area: the game state that gates the lancer's input, kills counted against
// the goal, and the win sequence (camera punch-in, slow motion, the win screen or the next level
// directly, the end-of-level interstitial, the level events). It also offers class-wide helpers
// that the lancer and the enemies call without a reference: camera shake, kill labels, the
// tutorial hint.

#include <memory>
#include <string>
#include <vector>

#include "game/GameData.h"
#include "game/GameState.h"
#include "host/audio/AudioSource.h"
#include "host/core/Component.h"
#include "host/render/Animation.h"
#include "host/render/Camera.h"

namespace lancer {

class LevelManager;
class GameManager;
class GameUiManager;
class GameTimeManager;
class SpringLancerInput;
class EnemyBodyPart;

class GameAreaHandler final : public host::Component {
    HOST_COMPONENT(GameAreaHandler)
public:
    std::shared_ptr<GameData> gameData;
    host::Ref<host::Object> MainCameraHolder;
    host::Ref<host::Camera> MainCamera;
    host::Ref<host::Object> GameAreaLight;
    host::Ref<host::Animation> CameraShakeAnim;
    host::Ref<LevelManager> levelManager;
    host::Ref<GameManager> gameManager;
    host::Ref<GameUiManager> gameUiManager;
    host::Ref<GameTimeManager> gameTimeManager;
    float WinScreenDelay = 2.0f;
    float GotoNextLevelDelay = 3.0f;
    host::Ref<host::AudioSource> GameWonSound;
    float ZoomedInCameraFov = 50;
    float movePercent = 0.1f;
    float moveDuration = 0.2f;
    float returnDuration = 0.2f;
    host::Vector3 startPos{0, 0, 0};
    float IniCameraFov = 60;
    host::Vector3 direction{0, 0, 0};
    host::Vector3 targetPos{0, 0, 0};
    float t = 0;
    host::Ref<SpringLancerInput> MainLancerInUse;

    static inline host::Ref<host::Animation> _CameraShakeAnim;
    static GameState _gameStateIs;
    // Every change of the state is traced.
    static void SetGameState(GameState state);

    void Fields(host::FieldVisitor& v) override;
    void Operations(host::OperationVisitor& v) override;
    void Start() override;

    void SetCameraPositionAndRotation(const host::Vector3& position, const host::Quaternion& rotation);
    void SetGoalScore(int GoalScore);
    void SetLevelNumber(int LevelNumber);
    void ShowTutorial(bool value);
    // One kill, reported by an enemy when it dies.
    void AddCurrentScore(EnemyBodyPart& HitBodyPartIs);

    void StartCameraMove(EnemyBodyPart& HitBodyPartIs);
    void ShowWinScreenAbTestBased();
    void ShowWinScreen();
    void GotoNextLevelCall();
    void GotoNextLevel();
    void OnRestart();
    void LoadGameArea();

    void SendLevel_Start(int levelno);
    void SendLevel_EndWin();
    void SendLevelActions(const std::string& levelno, const std::vector<std::string>& actions);
    void SendEnemyKilled(int KillNumber);
    void SendLancerTotalTouches();

    static void ShakeCamera();
    static void killShotLabelManagerNextKill(const host::Vector3& KillHitPos, const EnemyBodyPart& enemyBodyPart);
    static void ShowTutorial_Static(bool value);

private:
    host::Routine CameraMove(host::Ref<host::Object> target);
    std::string LevelNumberText() const;
};

}  // namespace lancer
