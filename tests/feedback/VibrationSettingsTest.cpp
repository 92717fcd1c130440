// Haptics: the pattern of each game event, the stored setting as the platform's switch, the
// settings toggle and the first manager kept as the instance.

#include <gtest/gtest.h>

#include "feedback/VibrationManager.h"
#include "feedback/VibrationSettings.h"
#include "tests/feedback/FeedbackFixture.h"

namespace {

using host::PlayerPrefs;
using host::clients::HapticPattern;
using lancer::VibrationManager;

const char* SCENE = R"({"objects": [
  {"name": "Haptics", "components": [{"type": "VibrationManager"}]},
  {"name": "Settings", "components": [{"type": "VibrationSettings",
     "OnBtn": {"ref": "Settings/On", "component": "Button"},
     "OffBtn": {"ref": "Settings/Off", "component": "Button"}}],
   "children": [
     {"name": "On", "components": [{"type": "Button"}]},
     {"name": "Off", "components": [{"type": "Button"}]}
   ]}
]})";

class Vibration : public FeedbackTest {
protected:
    bool Shown(const char* path) { return Find(path).activeSelf(); }
    // Raises the button's event directly, with no pointer input, so the tests check the wiring of
    // the settings component and not hit testing.
    void Click(const char* path) { Get<host::Button>(path).onClick.Invoke(); }
};

TEST_F(Vibration, FirstRunStoresOnAndActivatesThePlatform) {
    Run(SCENE);
    // The default of -1 tells a missing key from a stored 0, so this proves that the first run
    // wrote the value.
    EXPECT_EQ(PlayerPrefs::GetInt("_$CanVibrate", -1), 1);
    EXPECT_TRUE(haptics->HapticsActive());
    EXPECT_TRUE(Get<VibrationManager>("Haptics").CanVibrate);
    // Each button is named for what it switches to: while haptics are on, On is hidden and Off is
    // shown.
    EXPECT_FALSE(Shown("Settings/On"));
    EXPECT_TRUE(Shown("Settings/Off"));
}

TEST_F(Vibration, StoredOffIsAppliedAtStart) {
    // Written before the scene runs, because the stored setting is applied during startup.
    PlayerPrefs::SetInt("_$CanVibrate", 0);
    Run(SCENE);
    EXPECT_FALSE(haptics->HapticsActive());
    EXPECT_TRUE(Shown("Settings/On"));
}

TEST_F(Vibration, TogglingOffSwitchesThePlatformAtOnceAndLaterEventsAreNotFelt) {
    Run(SCENE);
    Click("Settings/Off");
    EXPECT_EQ(PlayerPrefs::GetInt("_$CanVibrate", -1), 0);
    EXPECT_FALSE(haptics->HapticsActive());
    EXPECT_TRUE(Shown("Settings/On"));
    EXPECT_FALSE(Shown("Settings/Off"));
    VibrationManager::VibrateOnMirror();
    // A pulse is recorded even with haptics off, only marked as not felt, so the list must hold
    // one before back() is read.
    ASSERT_FALSE(haptics->Pulses().empty());
    EXPECT_FALSE(haptics->Pulses().back().felt);

    Click("Settings/On");
    VibrationManager::VibrateOnMirror();
    EXPECT_TRUE(haptics->Pulses().back().felt);
}

TEST_F(Vibration, EachEventPlaysItsPatternOnEveryControllerWithTheFallback) {
    Run(SCENE);
    // Seven static events share six patterns: the portal and the power-up both play Success.
    const std::pair<void (*)(), HapticPattern> table[] = {
        {&VibrationManager::VibrateOnEnemyKilled, HapticPattern::RigidImpact},
        {&VibrationManager::VibrateOnGroundHit, HapticPattern::LightImpact},
        {&VibrationManager::VibrateOnMirror, HapticPattern::MediumImpact},
        {&VibrationManager::VibrateOnShield, HapticPattern::HeavyImpact},
        {&VibrationManager::VibrateOnPortal, HapticPattern::Success},
        {&VibrationManager::VibrateOnBreakables, HapticPattern::SoftImpact},
        {&VibrationManager::VibrateOnPowerUp, HapticPattern::Success},
    };
    for (const auto& [event, pattern] : table) {
        event();
        const auto& pulse = haptics->Pulses().back();
        EXPECT_EQ(pulse.pattern, pattern) << host::clients::HapticPatternName(pattern);
        EXPECT_TRUE(pulse.options.fallbackToVibration);
        EXPECT_TRUE(pulse.options.rumbleControllers);
        // A controller of -1 stands for every controller rather than one picked by index.
        EXPECT_EQ(pulse.options.controller, -1);
    }
    // One pulse for each event, which also shows that starting the scene plays none.
    EXPECT_EQ(haptics->Pulses().size(), std::size(table));
}

TEST_F(Vibration, ALaterManagerLeavesTheFirstAsTheInstance) {
    Run(SCENE);
    auto* first = &Get<VibrationManager>("Haptics");
    auto& later = H().CreateObject("LaterHaptics").AddComponent<VibrationManager>();
    // The new component gets a frame to run its startup, so a late takeover of the instance would
    // show.
    Frames(1);
    EXPECT_EQ(VibrationManager::instance.Get(), first);
    EXPECT_NE(&later, first);
    EXPECT_TRUE(Find("LaterHaptics").SurvivesSceneLoad()) << "a later manager is kept, not removed";
}

TEST_F(Vibration, ASettingsScreenWithoutAManagerStillSwitchesThePlatform) {
    Run(R"({"objects": [{"name": "Settings", "components": [{"type": "VibrationSettings"}]}]})");
    // This scene has no buttons to click, so the handler is called directly; it must store the
    // setting and switch the platform without a manager object in the scene.
    Get<lancer::VibrationSettings>("Settings").OffBtnClick();
    EXPECT_FALSE(haptics->HapticsActive());
    EXPECT_EQ(PlayerPrefs::GetInt("_$CanVibrate", -1), 0);
}

}  // namespace
