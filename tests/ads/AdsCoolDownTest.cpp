// The interstitial cool-down and the banner position codes: the ads policy alone, with the
// services manager beside it and no network wired (so no source is ever ready).

#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "host/core/Host.h"
#include "host/core/Object.h"
#include "host/core/Time.h"
#include "host/device/DeviceFacts.h"
#include "host/device/SystemInfo.h"
#include "host/prefs/PlayerPrefs.h"
#include "host/prefs/PrefsStore.h"
#include "services/SDKManager.h"
#include "tests/prefs/TempDir.h"

using KestrelvaneMediation::AdsManager;
using KestrelvaneMediation::BannerPosition;
using KestrelvaneMediation::InterstitialType;
using KestrelvaneMediation::SDKManager;

namespace {

// Puts the real SDKManager and AdsManager on one object of an in-process host, with preferences in
// a temporary directory. Tests write AdTimeExtra or the gates directly, step frames with Run, call
// a show operation and then read what became of the timer. CanShowAdNow follows the timer only
// when a frame runs, so a test that sets AdTimeExtra must step once before relying on the flag.
class CoolDown : public ::testing::Test {
protected:
    void SetUp() override {
        prefs = host::PrefsStore::Open(dir.Path(), nullptr);
        host::PlayerPrefs::Bind(&prefs->App());
        device.SystemMemoryMB = 4096;
        host::SystemInfo::Bind(&device);
        host::Object& services = host->CreateObject("Services");
        sdk = &services.AddComponent<SDKManager>();
        ads = &services.AddComponent<AdsManager>();
        ads->sDKManager = sdk;
        // This is the length a restarted cool-down takes, so every 20 expected below comes from
        // here.
        sdk->AD_TIME = 20;
    }
    void TearDown() override {
        // The host goes first, so its components are destroyed while the device facts and
        // preferences are still bound. After this line sdk and ads dangle.
        host.reset();
        host::SystemInfo::Bind(nullptr);
        host::PlayerPrefs::Unbind(&prefs->App());
    }
    // Frames of 1/60 s of the unscaled clock.
    void Run(double seconds) {
        // The added half rounds to the nearest frame, because the cast alone truncates: 1.0 / 60
        // gives 1 + 0.5, cut to 1 frame, even if the product lands just under 1.
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) host->Step(1.0 / 60);
    }

    // Members are destroyed in reverse order, so the directory must stay declared before the store
    // that works inside it.
    TempDir dir;
    std::unique_ptr<host::PrefsStore> prefs;
    host::DeviceFacts device;
    std::unique_ptr<host::Host> host = std::make_unique<host::Host>();
    // Both pointers are borrowed from components that the host's object owns.
    SDKManager* sdk = nullptr;
    AdsManager* ads = nullptr;
};

struct Priming {
    const char* name;
    int session;
    double startAdTime;
    double expected;
};

class FirstCoolDown : public CoolDown, public ::testing::WithParamInterface<Priming> {};

TEST_P(FirstCoolDown, IsStartAdTimeOnlyOnTheFirstSessionAndWhenAboveZero) {
    SDKManager::SetSeassionNumber(GetParam().session);
    sdk->START_AD_TIME = GetParam().startAdTime;
    // No frame runs between this call and the check, so the primed value can be compared exactly.
    ads->ResetTimerOnStartAdTime();
    EXPECT_DOUBLE_EQ(ads->AdTimeExtra, GetParam().expected);
}

// With AD_TIME at 20, only session 1 with a positive START_AD_TIME gets its own value, 5. The zero
// row pins the comparison as strictly above zero, and the last row shows that a positive value is
// ignored from session 2 on.
INSTANTIATE_TEST_SUITE_P(Sessions, FirstCoolDown,
                         ::testing::Values(Priming{"FirstSessionPositive", 1, 5, 5},
                                           Priming{"FirstSessionDefault", 1, -1, 20},
                                           Priming{"FirstSessionZero", 1, 0, 20},
                                           Priming{"LaterSession", 2, 5, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoolDown, ZeroUntilPrimedSoTheFirstFrameAllowsAnInterstitial) {
    // The timer already stands at zero, but the flag stays false until a frame has evaluated it.
    EXPECT_FALSE(ads->CanShowAdNow);
    Run(1.0 / 60);
    EXPECT_TRUE(ads->CanShowAdNow);
}

TEST_F(CoolDown, CountsDownWithGameTimeAndKeepsGoingBelowZero) {
    ads->AdTimeExtra = 1.0;
    host::Time::SetTimeScale(0.5f);
    // 60 frames of 1/60 s at half scale take off 0.5, leaving 1.0 - 0.5 = 0.5.
    Run(1.0);
    EXPECT_NEAR(ads->AdTimeExtra, 0.5, 0.01) << "half a second of game time in a second at half speed";
    EXPECT_FALSE(ads->CanShowAdNow);

    host::Time::SetTimeScale(0);
    Run(2.0);
    EXPECT_NEAR(ads->AdTimeExtra, 0.5, 0.01) << "stopped time holds the cool-down";

    host::Time::SetTimeScale(1);
    Run(1.0);
    // One second at full speed takes 0.5 to -0.5; the timer is not clamped at zero.
    EXPECT_NEAR(ads->AdTimeExtra, -0.5, 0.01);
    EXPECT_TRUE(ads->CanShowAdNow);
}

TEST_F(CoolDown, ARequestRefusedByTheCoolDownDoesNotRestartIt) {
    ads->AdTimeExtra = 5;
    Run(1.0 / 60);
    ASSERT_FALSE(ads->CanShowAdNow);
    // One frame has passed, so about 5 - 1/60 = 4.98 is left. A wrongful restart would show as 20.
    const double left = ads->AdTimeExtra;
    // The third argument makes the request obey the cool-down, the fourth asks for a restart once
    // it has passed.
    ads->ShowIntersitial("Level Win", InterstitialType::Mediation, true, true);
    EXPECT_DOUBLE_EQ(ads->AdTimeExtra, left);
}

TEST_F(CoolDown, ARequestThatPassedRestartsItEvenWithNoSourceReady) {
    Run(1.0 / 60);
    ASSERT_TRUE(ads->CanShowAdNow);
    ads->ShowIntersitial("Level Win", InterstitialType::Mediation, true, true);
    EXPECT_DOUBLE_EQ(ads->AdTimeExtra, 20);
    // The restart changes only the timer; it takes this frame to bring the flag down.
    Run(1.0 / 60);
    EXPECT_FALSE(ads->CanShowAdNow);
}

TEST_F(CoolDown, ARequestWithoutResetLeavesIt) {
    Run(1.0 / 60);
    // About -1/60, since the unprimed timer started from zero and one frame has run.
    const double left = ads->AdTimeExtra;
    ads->ShowIntersitial("RandomAds", InterstitialType::Mediation, true, false);
    EXPECT_DOUBLE_EQ(ads->AdTimeExtra, left);
}

TEST_F(CoolDown, GatesThatRefuseTouchNothing) {
    Run(1.0 / 60);
    const double left = ads->AdTimeExtra;
    sdk->REVIEW_BOOL = true;
    // Passing false for the cool-down check leaves review mode as the only gate that can refuse,
    // and asking for a restart would turn the timer to 20 if the request got through.
    ads->ShowIntersitial("RandomAds", InterstitialType::Mediation, false, true);
    EXPECT_DOUBLE_EQ(ads->AdTimeExtra, left) << "review mode";
    // Cleared so that the memory gate alone is responsible for the next refusal.
    sdk->REVIEW_BOOL = false;
    device.SystemMemoryMB = 1024;
    ads->ShowIntersitial("RandomAds", InterstitialType::Mediation, false, true);
    EXPECT_DOUBLE_EQ(ads->AdTimeExtra, left) << "1024 MB";
}

TEST_F(CoolDown, DeviceMemoryThresholds) {
    struct Case {
        int memory;
        bool switchOn;
        bool valid, above2GB;
    };
    // Both limits are exclusive: 1024 MB is refused and 1025 accepted, 2048 is not above 2 GB and
    // 2049 is. With the switch off, 2048 MB counts as above.
    for (const Case& c : {Case{1024, true, false, false}, Case{1025, true, true, false}, Case{2048, true, true, false},
                          Case{2049, true, true, true}, Case{2048, false, true, true}}) {
        device.SystemMemoryMB = c.memory;
        ads->DeviceAbove2GB = c.switchOn;
        EXPECT_EQ(ads->IsDeviceValid(), c.valid) << c.memory << " MB";
        EXPECT_EQ(ads->IsDeviceAbove2GB(), c.above2GB) << c.memory << " MB, switch " << c.switchOn;
    }
}

TEST(BannerPositionCodes, EachNetworkHasItsOwnAndTheSquareFlagChangesNothing) {
    struct Case {
        int position;
        int admob, max;
    };
    // Positions 0 to 4 have codes of their own, and values outside that range fall back to 0. That
    // fallback is also a real code: position 0 for the direct network, position 2 for mediation.
    const Case cases[] = {{0, 0, 1}, {1, 1, 7}, {2, 2, 0}, {3, 3, 2}, {4, 6, 3}, {5, 0, 0}, {-1, 0, 0}, {42, 0, 0}};
    for (const Case& c : cases) {
        const auto p = static_cast<BannerPosition>(c.position);
        for (bool square : {false, true}) {
            EXPECT_EQ(AdsManager::ConvertBannerPosition(p, square, false), c.admob) << c.position << " direct";
            EXPECT_EQ(AdsManager::ConvertBannerPosition(p, square, true), c.max) << c.position << " mediation";
        }
    }
}

}  // namespace
