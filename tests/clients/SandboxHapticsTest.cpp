/*
 * Exercises the sandbox haptics client: which pulses count as felt, which go on to the rumble
 * output, what is traced, and how the list of kept pulses stays bounded. The fixture makes its own
 * Trace current before each test body, so a client built there leaves "haptic" records the test
 * can read back. The name round trip at the end uses no client and so needs no fixture.
 */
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
    // Clears the current trace before the fixture's member is destroyed, so no pointer to it is
    // left behind.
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

// Remembers the pulses handed to the controllers.
struct RecordedRumble final : RumbleOutput {
    // The output is moved into the client, so it writes through pointers to the test's locals,
    // which stay readable afterwards.
    std::vector<std::pair<HapticPattern, int>>* rumbles;
    int* silences;
    void Rumble(HapticPattern pattern, int controller) override { rumbles->emplace_back(pattern, controller); }
    void Silence() override { ++*silences; }
};

TEST_F(SandboxHapticsTest, TheSwitchDecidesWhatIsFeltAndEveryCallIsTraced) {
    SandboxHaptics haptics;
    std::vector<std::pair<HapticPattern, int>> rumbles;
    int silences = 0;
    auto output = std::make_unique<RecordedRumble>();
    output->rumbles = &rumbles;
    output->silences = &silences;
    haptics.SetRumble(std::move(output));

    haptics.PlayHaptic(HapticPattern::RigidImpact);
    haptics.SetHapticsActive(false);
    haptics.PlayHaptic(HapticPattern::LightImpact);
    haptics.SetHapticsActive(true);
    haptics.PlayHaptic(HapticPattern::Success, {.fallbackToVibration = true, .rumbleControllers = false});
    haptics.PlayHaptic(HapticPattern::None);

    // Unfelt plays are kept too: index 1 was played while switched off, index 3 is the None
    // pattern.
    ASSERT_EQ(haptics.Pulses().size(), 4u);
    EXPECT_TRUE(haptics.Pulses()[0].felt);
    EXPECT_FALSE(haptics.Pulses()[1].felt);
    EXPECT_TRUE(haptics.Pulses()[2].felt);
    EXPECT_FALSE(haptics.Pulses()[3].felt);
    // Only felt pulses that may rumble controllers reach the rumble; switching off stops one.
    ASSERT_EQ(rumbles.size(), 1u);
    EXPECT_EQ(rumbles[0], std::make_pair(HapticPattern::RigidImpact, -1));
    EXPECT_EQ(silences, 1);

    const auto records = trace.Records("haptic");
    // Four plays and two switch changes share one sequence, so record 4 is the Success play.
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[0]["op"], "play");
    EXPECT_EQ(records[0]["pattern"], "RigidImpact");
    EXPECT_EQ(records[0]["felt"], true);
    EXPECT_EQ(records[1]["op"], "active");
    EXPECT_EQ(records[1]["active"], false);
    EXPECT_EQ(records[2]["felt"], false);
    EXPECT_EQ(records[4]["rumbleControllers"], false);
}

// A long run keeps its newest pulses in order, in the room it took at the start.
TEST_F(SandboxHapticsTest, ALongRunKeepsTheNewestPulsesWithoutGrowing) {
    trace.SetKeepInMemory(false);
    SandboxHaptics haptics;
    const auto* room = haptics.Pulses().data();
    constexpr int played = 1000;
    // The controller number carries the play's index, which lets the loop below check order.
    for (int i = 0; i < played; ++i) haptics.PlayHaptic(HapticPattern::LightImpact, {.controller = i});

    const auto& pulses = haptics.Pulses();
    EXPECT_EQ(pulses.data(), room);
    // The size may lie between half and full. If 600 remained, the first would be play 400 and the
    // last 999.
    ASSERT_LE(pulses.size(), SandboxHaptics::KEPT_PULSES);
    ASSERT_GE(pulses.size(), SandboxHaptics::KEPT_PULSES / 2);
    for (std::size_t i = 0; i < pulses.size(); ++i)
        EXPECT_EQ(pulses[i].options.controller, played - static_cast<int>(pulses.size()) + static_cast<int>(i)) << i;
}

TEST(HapticPatternNames, RoundTripEveryKind) {
    // The loop relies on None being the last enumerator; a pattern added after it would go
    // untested.
    for (int i = 0; i <= static_cast<int>(HapticPattern::None); ++i) {
        const auto p = static_cast<HapticPattern>(i);
        EXPECT_EQ(ParseHapticPattern(HapticPatternName(p)), p);
    }
    EXPECT_FALSE(ParseHapticPattern("Rumble").has_value());
}

}  // namespace
}  // namespace host::clients
