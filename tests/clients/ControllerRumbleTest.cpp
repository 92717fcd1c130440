// Haptics on game controllers: each pattern kind's own rumble on every connected controller,
// controllers that come and go, none at all, and the sandbox client's switch in front of it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "host/clients/haptics/ControllerRumble.h"
#include "host/clients/haptics/SandboxHaptics.h"
#include "host/clients/haptics/SdlGameControllers.h"
#include "host/core/Trace.h"

namespace host::clients {
namespace {

// Controllers plugged in by the test; each rumble is written down.
struct FakeControllers final : GameControllerPort {
    struct Call {
        int id;
        std::uint16_t low, high;
        std::uint32_t milliseconds;
        friend bool operator==(const Call&, const Call&) = default;
    };
    std::vector<int> connected;
    std::set<int> withoutMotors;
    std::vector<Call> calls;
    const std::vector<int>& Connected() override { return connected; }
    bool Rumble(int id, std::uint16_t low, std::uint16_t high, std::uint32_t milliseconds) override {
        calls.push_back({id, low, high, milliseconds});
        return !withoutMotors.count(id);
    }
};

class ControllerRumbleTest : public ::testing::Test {
protected:
    ControllerRumbleTest() {
        auto port = std::make_unique<FakeControllers>();
        controllers = port.get();
        rumble = std::make_unique<ControllerRumble>(std::move(port));
    }
    std::vector<int> Reached() const {
        std::vector<int> ids;
        for (const auto& c : controllers->calls) ids.push_back(c.id);
        return ids;
    }
    FakeControllers* controllers;
    std::unique_ptr<ControllerRumble> rumble;
};

// The kinds the game plays, from its lightest event to its heaviest.
constexpr HapticPattern GAME_KINDS[] = {HapticPattern::LightImpact, HapticPattern::SoftImpact, HapticPattern::Success,
                                        HapticPattern::MediumImpact, HapticPattern::RigidImpact,
                                        HapticPattern::HeavyImpact};

TEST_F(ControllerRumbleTest, EachKindIsARumbleOfItsOwnOnEveryConnectedController) {
    controllers->connected = {4, 9};
    std::vector<FakeControllers::Call> first;
    for (HapticPattern kind : GAME_KINDS) {
        SCOPED_TRACE(HapticPatternName(kind));
        controllers->calls.clear();
        rumble->Rumble(kind, -1);
        ASSERT_EQ(Reached(), (std::vector<int>{4, 9}));
        const auto& call = controllers->calls[0];
        EXPECT_EQ(controllers->calls[1].low, call.low);
        EXPECT_EQ(controllers->calls[1].milliseconds, call.milliseconds);
        const RumbleFeel feel = RumbleFeelOf(kind);
        EXPECT_EQ(call.low, std::lround(feel.low * 0xFFFF));
        EXPECT_EQ(call.high, std::lround(feel.high * 0xFFFF));
        EXPECT_EQ(call.milliseconds, std::lround(feel.seconds * 1000));
        EXPECT_GT(call.milliseconds, 0u);
        EXPECT_GT(call.low + call.high, 0) << "something is felt";
        for (const auto& earlier : first)
            EXPECT_FALSE(earlier.low == call.low && earlier.high == call.high && earlier.milliseconds == call.milliseconds)
                << "the same rumble as another kind";
        first.push_back(call);
    }
    // The impacts grow in strength from light to heavy.
    auto strength = [](HapticPattern p) { return RumbleFeelOf(p).low + RumbleFeelOf(p).high; };
    EXPECT_LT(strength(HapticPattern::LightImpact), strength(HapticPattern::MediumImpact));
    EXPECT_LT(strength(HapticPattern::MediumImpact), strength(HapticPattern::HeavyImpact));

    controllers->calls.clear();
    rumble->Rumble(HapticPattern::None, -1);
    EXPECT_TRUE(controllers->calls.empty()) << "the empty kind is felt nowhere";
}

TEST_F(ControllerRumbleTest, ControllersThatComeAndGoAreFoundAtTheNextPulse) {
    struct Step {
        std::vector<int> connected;
        int controller;  // -1: every one
        std::vector<int> reached;
    };
    const Step steps[] = {
        {{}, -1, {}},             // none connected: nothing felt, nothing fails
        {{3}, -1, {3}},           // plugged in
        {{3, 5}, -1, {3, 5}},     // a second one
        {{3, 5}, 1, {5}},         // the second connected only
        {{3, 5}, 2, {}},          // no third
        {{5}, -1, {5}},           // the first pulled out
        {{5}, 0, {5}},            // and the other is now the first
        {{}, -1, {}},
    };
    for (const auto& s : steps) {
        controllers->connected = s.connected;
        controllers->calls.clear();
        rumble->Rumble(HapticPattern::HeavyImpact, s.controller);
        EXPECT_EQ(Reached(), s.reached) << s.connected.size() << " connected, controller " << s.controller;
    }
}

TEST_F(ControllerRumbleTest, AControllerWithoutMotorsDoesNotKeepTheOthersFromRumbling) {
    controllers->connected = {1, 2, 3};
    controllers->withoutMotors = {1};
    rumble->Rumble(HapticPattern::Success, -1);
    EXPECT_EQ(Reached(), (std::vector<int>{1, 2, 3}));
}

TEST_F(ControllerRumbleTest, SilenceStopsEveryController) {
    controllers->connected = {1, 2};
    rumble->Silence();
    EXPECT_EQ(controllers->calls,
              (std::vector<FakeControllers::Call>{{1, 0, 0, 0}, {2, 0, 0, 0}}));
}

// The sandbox client in front of the controllers.
class SandboxRumbleTest : public ControllerRumbleTest {
protected:
    void SetUp() override {
        trace.SetKeepInMemory(true);
        Trace::SetCurrent(&trace);
        controllers->connected = {7, 8};
    }
    void TearDown() override { Trace::SetCurrent(nullptr); }

    // What the game does in a level: pulses, the switch off and on, one pulse for the phone only.
    static void Play(SandboxHaptics& haptics) {
        haptics.PlayHaptic(HapticPattern::RigidImpact);
        haptics.PlayHaptic(HapticPattern::LightImpact, {.controller = 1});
        haptics.SetHapticsActive(false);
        haptics.PlayHaptic(HapticPattern::MediumImpact);
        haptics.SetHapticsActive(true);
        haptics.PlayHaptic(HapticPattern::Success, {.rumbleControllers = false});
        haptics.PlayHaptic(HapticPattern::SoftImpact);
    }
    // The records without their clock fields.
    std::vector<nlohmann::json> HapticRecords() const {
        auto records = trace.Records("haptic");
        for (auto& r : records)
            for (const char* clock : {"f", "t", "rt"}) r.erase(clock);
        return records;
    }
    Trace trace;
};

TEST_F(SandboxRumbleTest, OnlyPulsesFeltWithControllersRumbleAndTheSwitchStopsThemAtOnce) {
    SandboxHaptics haptics;
    haptics.SetRumble(std::move(rumble));
    Play(haptics);
    const auto heavy = std::lround(RumbleFeelOf(HapticPattern::RigidImpact).high * 0xFFFF);
    const auto soft = std::lround(RumbleFeelOf(HapticPattern::SoftImpact).low * 0xFFFF);
    ASSERT_EQ(Reached(), (std::vector<int>{7, 8, 8, 7, 8, 7, 8}));
    EXPECT_EQ(controllers->calls[0].high, heavy);
    EXPECT_EQ(controllers->calls[2].high, std::lround(RumbleFeelOf(HapticPattern::LightImpact).high * 0xFFFF))
        << "only the second controller";
    EXPECT_EQ(controllers->calls[3], (FakeControllers::Call{7, 0, 0, 0})) << "switching off silences";
    EXPECT_EQ(controllers->calls[4], (FakeControllers::Call{8, 0, 0, 0}));
    EXPECT_EQ(controllers->calls[5].low, soft) << "off: nothing; phone only: nothing; back on: felt";
    EXPECT_EQ(haptics.Pulses().size(), 5u) << "every call is still recorded";
}

TEST_F(SandboxRumbleTest, TheTraceIsTheSameWithOrWithoutControllers) {
    {
        SandboxHaptics plain;
        Play(plain);
    }
    const auto without = HapticRecords();
    trace.ClearRecords();
    {
        SandboxHaptics withControllers;
        withControllers.SetRumble(std::move(rumble));
        Play(withControllers);
    }
    EXPECT_EQ(HapticRecords(), without);
}

// SDL's own controllers on a machine that may have none: the rumble opens and does no harm.
TEST(SdlControllerRumble, OpensWithOrWithoutControllersAndPulsesSafely) {
    std::string whyNot;
    auto rumble = OpenControllerRumble(whyNot);
    ASSERT_NE(rumble, nullptr) << whyNot;
    for (HapticPattern kind : GAME_KINDS) rumble->Rumble(kind, -1);
    rumble->Rumble(HapticPattern::HeavyImpact, 3);
    rumble->Silence();
}

}  // namespace
}  // namespace host::clients
