#include <gtest/gtest.h>

#include "host/clients/Services.h"
#include "host/clients/haptics/SandboxHaptics.h"
#include "host/core/Trace.h"

namespace host::clients {
namespace {

class SandboxHapticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        trace.SetKeepInMemory(true);
        Trace::SetCurrent(&trace);
    }
    void TearDown() override { Trace::SetCurrent(nullptr); }
    Trace trace;
};

TEST_F(SandboxHapticsTest, BindsItselfWhileItLives) {
    {
        SandboxHaptics haptics;
        EXPECT_EQ(&Services::Haptics(), &haptics);
    }
    EXPECT_THROW(Services::Haptics(), std::logic_error);
}

TEST_F(SandboxHapticsTest, TheSwitchDecidesWhatIsFeltAndEveryCallIsTraced) {
    SandboxHaptics haptics;
    std::vector<float> rumbles;
    haptics.SetRumble([&](float strength, float) { rumbles.push_back(strength); });

    haptics.PlayHaptic(HapticPattern::RigidImpact);
    haptics.SetHapticsActive(false);
    haptics.PlayHaptic(HapticPattern::LightImpact);
    haptics.SetHapticsActive(true);
    haptics.PlayHaptic(HapticPattern::Success, {.fallbackToVibration = true, .rumbleControllers = false});
    haptics.PlayHaptic(HapticPattern::None);

    ASSERT_EQ(haptics.Pulses().size(), 4u);
    EXPECT_TRUE(haptics.Pulses()[0].felt);
    EXPECT_FALSE(haptics.Pulses()[1].felt);
    EXPECT_TRUE(haptics.Pulses()[2].felt);
    EXPECT_FALSE(haptics.Pulses()[3].felt);
    // Only felt pulses that may rumble controllers reach the rumble.
    ASSERT_EQ(rumbles.size(), 1u);
    EXPECT_FLOAT_EQ(rumbles[0], 1.0f);

    const auto records = trace.Records("haptic");
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[0]["op"], "play");
    EXPECT_EQ(records[0]["pattern"], "RigidImpact");
    EXPECT_EQ(records[0]["felt"], true);
    EXPECT_EQ(records[1]["op"], "active");
    EXPECT_EQ(records[1]["active"], false);
    EXPECT_EQ(records[2]["felt"], false);
    EXPECT_EQ(records[4]["rumbleControllers"], false);
}

TEST(HapticPatternNames, RoundTripEveryKind) {
    for (int i = 0; i <= static_cast<int>(HapticPattern::None); ++i) {
        const auto p = static_cast<HapticPattern>(i);
        EXPECT_EQ(ParseHapticPattern(HapticPatternName(p)), p);
    }
    EXPECT_FALSE(ParseHapticPattern("Rumble").has_value());
}

}  // namespace
}  // namespace host::clients
