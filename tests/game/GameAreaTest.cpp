// The game area on a real host: a level built from its template and wired to the controller,
// the kills counted against the goal, the win sequence and its events under slow motion, the
// restart, the camera punch-in, the settings toggle and the tutorial.

#include <gtest/gtest.h>

#include "game/GameAreaHandler.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/GameUiManager.h"
#include "game/LevelManager.h"
#include "host/clients/haptics/SandboxHaptics.h"
#include "host/core/Time.h"
#include "host/core/Transform.h"
#include "host/prefs/PlayerPrefs.h"
#include "host/prefs/PrefsStore.h"
#include "level/EnemyBodyPart.h"
#include "services/CustomAdsScript.h"
#include "services/RateUsAPIScript.h"
#include "tests/analytics/RecordingClients.h"
#include "tests/core/CoreTestSupport.h"
#include "tests/game/GameAreaContent.h"
#include "tests/prefs/TempDir.h"

namespace {

using lancer::GameAreaHandler;
using lancer::GameState;

// Ten levels over a bound preference store, recorded clients and sandbox haptics. A test picks its
// level with Play, drives the controller directly, then reads objects, preferences, trace records
// or recorded calls.
class GameArea : public coretest::HostTest {
protected:
    GameArea() {
        prefs = host::PrefsStore::Open(data.Path(), nullptr);
        host::PlayerPrefs::Bind(&prefs->App());
        host::clients::Services::Bind(static_cast<host::clients::HapticsClient*>(&haptics));
        dir.Write("data/GameData.json", R"({"type": "GameData"})");
        std::string list;
        for (int i = 0; i < 10; ++i) {
            // Two levels differ from the rest: index 2 has seven enemies instead of three, and
            // index 1 has no camera marker, so a test chooses the variation by its stored level.
            dir.Write("levels/L" + std::to_string(i) + ".json", gamecontent::LevelTemplate(i == 2 ? 7 : 3, i != 1));
            list += (i ? ", " : "") + std::string(R"({"template": "levels/L)") + std::to_string(i) + "\"}";
        }
        dir.Write("data/Levels.json", R"({"type": "LevelsDataHolderScriptable", "AllLevelDatas": [)" + list + "]}");
    }
    // The host is inherited and would outlive this class's members, so it is torn down here, while
    // the preferences, clients and haptics its components use still exist. Unbinding comes next,
    // before the store itself is destroyed.
    ~GameArea() override {
        hostPtr.reset();
        host::PlayerPrefs::Unbind(&prefs->App());
    }
    // Boots straight into the game area at a stored level.
    void Play(int storedLevel, const std::string& area = gamecontent::GAME_AREA) {
        hostPtr.reset();
        host::PlayerPrefs::SetInt("Level_", storedLevel);
        Start({{"Splash", R"({"objects": []})"}, {"GameArea", area}});
        // Reads the stored number into the shared GameData asset before the game area loads, since
        // the scene is entered directly at index 1, past the empty Splash.
        H().Content().Load<lancer::GameData>("data/GameData")->PrefGetCurrentLevelNumber();
        H().LoadSceneNow(1);
        Frames(1);
    }
    GameAreaHandler& Area() { return Get<GameAreaHandler>("GameArea"); }
    lancer::EnemyBodyPart& Part(int enemy, const char* part = "Hip") {
        return Get<lancer::EnemyBodyPart>("Levels/Level/Enemy" + std::to_string(enemy) + "/" + part);
    }
    // Runs frames of 0.01 s of real time.
    void Run(double realSeconds) {
        // Adding 0.5 rounds to the nearest frame; plain truncation would drop one whenever the
        // product falls just below a whole number.
        for (int i = 0; i < static_cast<int>(realSeconds * 100 + 0.5); ++i) H().Step(0.01);
    }
    std::vector<std::string> AppMetricaEvents() {
        std::vector<std::string> out;
        for (const auto& c : clients.Calls()) {
            if (c.Client == "appmetrica") out.push_back(c.Args["json"].get<std::string>());
        }
        return out;
    }

    TempDir data;
    std::unique_ptr<host::PrefsStore> prefs;
    RecordingClients clients;
    host::clients::SandboxHaptics haptics;
};

TEST_F(GameArea, FirstLevelShowsTheTutorialLabelAndSendsItsStart) {
    Play(0);
    EXPECT_TRUE(Find("Canvas/Tutorial").activeSelf());
    // The label counts from one, while the stored level, the template index and the event name
    // count from zero.
    EXPECT_EQ(Get<host::Text>("Canvas/Label").text(), "Level 1");
    EXPECT_EQ(Get<lancer::GameManager>("GameArea").GoalScore, 3);
    EXPECT_EQ(GameAreaHandler::_gameStateIs, GameState::InProcess);
    auto builds = trace.Records("level");
    ASSERT_EQ(builds.size(), 1u);
    EXPECT_EQ(builds[0]["template"], "levels/L0");
    EXPECT_EQ(builds[0]["level"], 0);
    EXPECT_EQ(builds[0]["goal"], 3);
    EXPECT_EQ(AppMetricaEvents(), std::vector<std::string>{R"({"normal":{"Level_0":"Start"}})"});
}

TEST_F(GameArea, TheGoalIsTheNumberOfListedEnemiesAndTheCameraGoesToTheMarker) {
    Play(2);
    EXPECT_EQ(Get<lancer::GameManager>("GameArea").GoalScore, 7) << "the template said 99";
    EXPECT_FALSE(Find("Canvas/Tutorial").activeSelf());
    EXPECT_EQ(Get<host::Text>("Canvas/Label").text(), "Level 3");
    const auto rig = Find("CameraRig").transform().position();
    EXPECT_NEAR(rig.y, 5, 1e-4);
    EXPECT_NEAR(rig.z, -20, 1e-4);
    auto& level = Get<lancer::LevelData>("Levels/Level");
    EXPECT_EQ(level.MainLancer->AllEnemies, &level.AllEnemies) << "the lancer shares the level's list";
    EXPECT_EQ(Area().MainLancerInUse.Get(), level.MainLancer.Get());
    for (auto& enemy : level.AllEnemies) EXPECT_EQ(enemy->gameAreaHandler.Get(), &Area());
}

TEST_F(GameArea, ALevelWithoutACameraMarkerKeepsTheScenePlacement) {
    Play(1);
    EXPECT_NEAR(Find("CameraRig").transform().position().z, -30, 1e-4);
}

TEST_F(GameArea, PastTheLastTemplateTheLevelsRepeat) {
    // Templates run from index 0 to 9, so stored level 10 is the first without one of its own: it
    // gets L0 again, but the label goes on to 11.
    Play(10);
    auto& levels = Get<lancer::LevelManager>("Levels");
    EXPECT_TRUE(levels.IsRepeatingLevels);
    EXPECT_EQ(levels.ToSpawnLevelData->Path(), "levels/L0");
    EXPECT_EQ(Get<host::Text>("Canvas/Label").text(), "Level 11");
}

TEST_F(GameArea, TestModePlaysTheChosenLevelAndTreatsNumbersBelowOneAsTheFirst) {
    struct Case {
        int testLevel;
        const char* templatePath;
        const char* label;
    };
    // Test numbers count from one, so 3 means L2. The stored level 7 would give L7 and Level 8, so
    // neither result can come from it.
    for (const Case c : {Case{3, "levels/L2", "Level 3"}, Case{-1, "levels/L0", "Level 1"}}) {
        std::string area = gamecontent::GAME_AREA;
        const std::string key = R"("levelsDataHolder": {"asset": "data/Levels"})";
        // Repeats the key and appends the test fields to the same component. The key must match
        // the scene text exactly, because a failed find would make replace throw.
        area.replace(area.find(key), key.size(),
                     key + R"(, "IsTestMode": true, "TestLevelNumber": )" + std::to_string(c.testLevel));
        Play(7, area);
        EXPECT_EQ(Get<lancer::LevelManager>("Levels").ToSpawnLevelData->Path(), c.templatePath);
        EXPECT_EQ(Get<host::Text>("Canvas/Label").text(), c.label);
    }
}

TEST_F(GameArea, KillsAreCountedAndTheWinningKillSendsItsEventsInOrder) {
    Play(4);
    // Drops the start event sent by Play, so the expected list begins with the first kill.
    clients.Clear();
    Area().MainLancerInUse->NumberOfTotalTouches = 5;
    Area().AddCurrentScore(Part(0));
    Area().AddCurrentScore(Part(1));
    EXPECT_EQ(GameAreaHandler::_gameStateIs, GameState::InProcess);
    Area().AddCurrentScore(Part(2));
    EXPECT_EQ(GameAreaHandler::_gameStateIs, GameState::Ended);
    // The win is handled before the kill is reported: Complete and the touch total go out first,
    // and the third Enemy Killed comes last.
    EXPECT_EQ(AppMetricaEvents(), (std::vector<std::string>{
                                      R"({"normal":{"Level_4":{"Enemy Killed":"1"}}})",
                                      R"({"normal":{"Level_4":{"Enemy Killed":"2"}}})",
                                      R"({"normal":{"Level_4":"Complete"}})",
                                      R"({"normal":{"Level_4":{"Total Lancer Touch":"5"}}})",
                                      R"({"normal":{"Level_4":{"Enemy Killed":"3"}}})",
                                  }));
    EXPECT_FLOAT_EQ(host::Time::timeScale(), 0.45f) << "slow motion on the winning kill";
}

TEST_F(GameArea, TheWinPanelAndTheNextLevelComeOnGameTimeUnderTheSlowMotion) {
    Play(4);
    for (int i = 0; i < 3; ++i) Area().AddCurrentScore(Part(i));
    // 1 real second at 0.45, then full speed: the panel's 2 game seconds end at 2.55 real ones.
    Run(2.5);
    EXPECT_FALSE(Find("Canvas/Win").activeSelf());
    Run(0.1);
    EXPECT_TRUE(Find("Canvas/Win").activeSelf());
    EXPECT_EQ(host::PlayerPrefs::GetInt("Level_"), 4);
    // By 5.5 real seconds, 0.45 + 4.5 = 4.95 game seconds have passed; the next 0.2 takes it to
    // 5.15, so the level advances at 5, three game seconds after the panel.
    Run(2.9);
    EXPECT_EQ(host::PlayerPrefs::GetInt("Level_"), 4);
    Run(0.2);
    EXPECT_EQ(host::PlayerPrefs::GetInt("Level_"), 5);
    Frames(2);
    EXPECT_EQ(Get<host::Text>("Canvas/Label").text(), "Level 6") << "the game area was loaded anew";
    EXPECT_EQ(GameAreaHandler::_gameStateIs, GameState::InProcess);
}

TEST_F(GameArea, RestartDuringTheWinDelayReplaysTheSameLevel) {
    Play(4);
    for (int i = 0; i < 3; ++i) Area().AddCurrentScore(Part(i));
    // At 1.5 real seconds only 0.95 game seconds have passed, so both the panel and the level
    // change are still pending when the restart comes.
    Run(1.5);
    Get<host::Button>("Canvas/Restart").onClick.Invoke();
    // Long enough for the old sequence to have finished: had it survived the restart, the stored
    // level would now be 5.
    Run(6);
    EXPECT_EQ(host::PlayerPrefs::GetInt("Level_"), 4);
    EXPECT_EQ(Get<host::Text>("Canvas/Label").text(), "Level 5");
    EXPECT_FALSE(Find("Canvas/Win").activeSelf());
}

TEST_F(GameArea, WithoutTheWinScreenTheNextLevelLoadsAfterItsDelay) {
    Play(4);
    auto& facade = H().CreateObject("Facade").AddComponent<KestrelvaneMediation::CustomAdsScript>();
    // With the screen turned off, the level changes at 3 game seconds instead of 5: 3.5 real
    // seconds make 2.95 and 3.6 make 3.05.
    facade.ShowLevelCompleteScreen = false;
    Area().gameData->customAdsScript = &facade;
    host::Time::SetTimeScale(1);
    for (int i = 0; i < 3; ++i) Area().AddCurrentScore(Part(i));
    // 1 real second at 0.45 gives 0.45 game seconds; the other 2.55 follow at full speed.
    Run(3.5);
    EXPECT_EQ(host::PlayerPrefs::GetInt("Level_"), 4);
    Run(0.1);
    EXPECT_EQ(host::PlayerPrefs::GetInt("Level_"), 5);
    EXPECT_FALSE(Find("Canvas/Win").activeSelf());
}

// The review prompt is asked for when the level at the facade's RateUsLevel is built (the sixth
// level with the default of 5), and not before.
TEST_F(GameArea, TheReviewPromptIsAskedForAtTheConfiguredLevel) {
    for (const auto& [stored, asked] : {std::pair{4, false}, std::pair{5, true}}) {
        std::string area = gamecontent::GAME_AREA;
        // Goes in right after the first bracket, which opens the objects array; the trailing comma
        // separates it from CameraRig.
        area.insert(area.find('[') + 1, R"({"name": "Services", "components": [{"type": "CustomAdsScript"}, {"type": "RateUsAPIScript"}]},)");
        Play(stored, area);
        EXPECT_EQ(KestrelvaneMediation::RateUsAPIScript::UserRated(), asked) << "stored level " << stored;
    }
}

struct PunchCase {
    const char* name;
    float move, back;
};

class PunchIn : public GameArea, public ::testing::WithParamInterface<PunchCase> {};

TEST_P(PunchIn, EachPhaseEndsOnItsEndValuesAfterItsOwnDuration) {
    Play(0);
    auto& area = Area();
    area.moveDuration = GetParam().move;
    area.returnDuration = GetParam().back;
    auto& rig = Find("CameraRig").transform();
    auto& camera = Get<host::Camera>("CameraRig/Camera");
    const auto start = rig.position();
    area.StartCameraMove(Part(1, "Head"));
    const auto target = Part(1, "Head").transform().position();
    // The way in ends a tenth of the way to the target: from the marker at (0, 5, -20) towards
    // enemy 1 at (2, 10, 0), that is (0.2, 5.5, -18).
    const auto punched = start + (target - start) * 0.1f;
    // The first step of the way in covers dt / moveDuration of it (it runs at the call, with the
    // last frame's time); the phase ends on the punched-in values.
    EXPECT_NEAR(camera.fieldOfView(), 60 - 10 * std::min(1.0f, (1.0f / 60) / GetParam().move), 1e-3);
    // Starts at 1/60 because the call has already used that much of the phase; the small slack
    // keeps rounding from adding a step that could start the return.
    for (double in = 1.0 / 60; in < GetParam().move - 1e-6; in += 0.01) H().Step(0.01);
    EXPECT_LT(glm::length(rig.position() - punched), 1e-4f);
    EXPECT_NEAR(camera.fieldOfView(), 50, 1e-4);
    // The first frame of the way back covers dt / returnDuration of it: the return's own length.
    float fov = camera.fieldOfView();
    // Steps until the view first widens, so that frame's gain gives the rate of the return,
    // however many frames the camera rests in between.
    while (fov <= 50.0001f) {
        H().Step(0.01);
        fov = camera.fieldOfView();
    }
    // SlowReturn gives 50 + 10 * 0.01 / 0.5 = 50.2, where reusing moveDuration would give 51.
    EXPECT_NEAR(fov, 50 + 10 * std::min(1.0f, 0.01f / GetParam().back), 1e-3);
    for (double back = 0.01; back < GetParam().back + 0.001; back += 0.01) H().Step(0.01);
    Frames(3, 0.01);
    EXPECT_LT(glm::length(rig.position() - start), 1e-5f);
    EXPECT_FLOAT_EQ(camera.fieldOfView(), 60);
}

INSTANTIATE_TEST_SUITE_P(Durations, PunchIn,
                         ::testing::Values(PunchCase{"Equal", 0.2f, 0.2f}, PunchCase{"SlowReturn", 0.1f, 0.5f},
                                           PunchCase{"QuickReturn", 0.4f, 0.1f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameArea, SettingsPauseAtOnceAndResumeTwoTenthsAfterClosing) {
    Play(0);
    auto& ui = Get<lancer::GameUiManager>("Canvas");
    Get<host::Button>("Canvas/SettingsOn").onClick.Invoke();
    EXPECT_EQ(GameAreaHandler::_gameStateIs, GameState::Paused);
    Frames(10, 0.01);
    Get<host::Button>("Canvas/SettingsOff").onClick.Invoke();
    EXPECT_FALSE(ui.IsSettingActive);
    // 19 frames make 0.19 s, still inside the delay; two more make 0.21 s.
    Frames(19, 0.01);
    EXPECT_EQ(GameAreaHandler::_gameStateIs, GameState::Paused);
    Frames(2, 0.01);
    EXPECT_EQ(GameAreaHandler::_gameStateIs, GameState::InProcess);

    // Re-opened within the 0.2 s: still paused when the delay comes.
    ui.OnSettingBtn();
    // The call before opened the settings and this one closes them, starting the delay; the third
    // re-opens them 0.05 s in. The 0.3 s after that run past the end of the delay, which must find
    // the settings open and leave the game paused.
    ui.OnSettingBtn();
    Frames(5, 0.01);
    ui.OnSettingBtn();
    Frames(30, 0.01);
    EXPECT_EQ(GameAreaHandler::_gameStateIs, GameState::Paused);
}

TEST_F(GameArea, TheTutorialHintGoesAtTheFirstTouchAndStaysGone) {
    Play(0);
    EXPECT_TRUE(Find("Canvas/Tutorial").activeSelf());
    // The static call stands in for the first touch; the frames after it would reveal anything in
    // the frame loop that brought the hint back.
    GameAreaHandler::ShowTutorial_Static(false);
    Frames(5);
    EXPECT_FALSE(Find("Canvas/Tutorial").activeSelf());
}

}  // namespace
