#pragma once
// The game area's screen: the level label, the win panel, the restart button, the settings
// panel that pauses play, and the tutorial hint.

#include <string>

#include "game/InGameHandlersScriptBase.h"
#include "host/render/Animation.h"
#include "host/ui/Button.h"
#include "host/ui/Text.h"

namespace lancer {

class GameUiManager final : public InGameHandlersScriptBase {
    HOST_COMPONENT(GameUiManager)
public:
    // Closing the settings resumes play this long after, so a quick re-opening stays paused.
    static constexpr float RESUME_DELAY = 0.2f;

    host::Ref<host::Text> LevelNumberText;
    host::Ref<host::Object> WinScreenBase;
    host::Ref<host::Button> RestartLevelBtn;
    host::Ref<host::Button> SettingBtnOn;
    host::Ref<host::Button> SettingBtnOff;
    host::Ref<host::Animation> SettingBase;
    std::string SettingBaseInAnim;
    std::string SettingBaseOutAnim;
    bool IsSettingActive = false;
    host::Ref<host::Object> TutorialBase;

    static inline host::Ref<host::Object> _tutorialBase;

    void Fields(host::FieldVisitor& v) override;
    void Operations(host::OperationVisitor& v) override;
    void Start() override;

    void SetLevelNumber(int levelNumber);
    void ShowWinScreen();
    void OnRestart();
    void OnSettingBtn();
    void DelayedPauseState();
    void ShowTutorial(bool value);
    static void ShowTutorial_Staic(bool value);
};

}  // namespace lancer
