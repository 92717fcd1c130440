/*
 * Opens full-screen ad panels and banners on an overlay and checks what is up, what is reported
 * and when. Time is virtual: nothing happens until a test moves the timeline with AdvanceTo, which
 * lets the network's scheduled work run up to that moment. The reward and close callbacks handed
 * over by Show write to one shared list, each entry stamped with the virtual time, and the tests
 * compare that whole list, so an extra or repeated callback fails them too. Banners need no clock
 * and are tested on an overlay of their own.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "host/clients/AdOverlay.h"
#include "host/clients/SandboxTimeline.h"

namespace host::clients {
namespace {

// A network's thread on a virtual clock with one overlay, recording what the show reported.
struct OverlayFixture : ::testing::Test {
    // The test framework builds fixtures without arguments, so the default stands for plain tests
    // and a derived fixture passes the other value.
    explicit OverlayFixture(bool autoClose = true) : overlay(autoClose) {}
    // Declared ahead of network, which is constructed from it; members are built in the order of
    // declaration.
    SandboxTimeline timeline{true};
    AdOverlay overlay;
    SandboxThread network{timeline, "network"};
    std::mutex mutex;
    std::vector<std::string> events;

    void Note(std::string e) {
        std::lock_guard lock(mutex);
        events.push_back(std::move(e) + "@" + std::to_string(timeline.Now()));
    }
    std::vector<std::string> Events() {
        std::lock_guard lock(mutex);
        // Returns a copy made under the lock, so a callback on another thread cannot change the
        // list during a comparison.
        return events;
    }
    // Gives the panel's id, or 0 when the show is refused. Both durations count from the moment of
    // the call.
    std::uint64_t Show(bool rewarded, double rewardSeconds, double stayUpSeconds) {
        AdOverlay::FullScreenPanel panel;
        panel.Network = "admob";
        panel.Format = rewarded ? "Rewarded" : "Interstitial";
        panel.Placement = "Level Win";
        panel.Rewarded = rewarded;
        panel.OpenedAt = timeline.Now();
        return ShowFullScreen(overlay, network, panel,
                              {rewardSeconds, stayUpSeconds, [this] { Note("reward"); }, [this] { Note("closed"); }});
    }
};

TEST_F(OverlayFixture, ARewardedPanelCountsDownRewardsThenClosesAfterItsTime) {
    timeline.AdvanceTo(10);
    ASSERT_NE(Show(true, 5, 8), 0u);
    auto up = overlay.FullScreen();
    ASSERT_TRUE(up);
    EXPECT_EQ(up->Placement, "Level Win");
    // Opened at 10 with the reward after 5 seconds, so at 12 there are 10 + 5 - 12 = 3 left.
    EXPECT_DOUBLE_EQ(up->CountdownAt(12), 3);

    timeline.AdvanceTo(14.9);
    EXPECT_TRUE(Events().empty());
    timeline.AdvanceTo(15);
    EXPECT_EQ(Events(), (std::vector<std::string>{"reward@15.000000"}));
    EXPECT_TRUE(overlay.FullScreen()->RewardGranted);
    EXPECT_DOUBLE_EQ(overlay.FullScreen()->CountdownAt(15), 0);

    // The 8 seconds run from the opening and not from the reward: 10 + 8 = 18.
    timeline.AdvanceTo(18);
    EXPECT_EQ(Events(), (std::vector<std::string>{"reward@15.000000", "closed@18.000000"}));
    EXPECT_FALSE(overlay.FullScreen());
}

TEST_F(OverlayFixture, ATapBeforeTheCountdownEndsClosesOnceAndForfeitsTheReward) {
    ASSERT_NE(Show(true, 5, 8), 0u);
    timeline.AdvanceTo(2);
    // The request does not take the panel down by itself; the closed callback comes once the
    // timeline moves on.
    EXPECT_TRUE(overlay.RequestClose());
    EXPECT_FALSE(overlay.RequestClose()) << "a second tap while the close is on its way";
    timeline.AdvanceTo(2.1);  // the next frame: the network has answered the tap
    EXPECT_EQ(Events(), (std::vector<std::string>{"closed@2.100000"}));
    // Past both the reward due at 5 and the timed close due at 8: neither may add an entry after
    // the tap.
    timeline.AdvanceTo(20);
    EXPECT_EQ(Events(), (std::vector<std::string>{"closed@2.100000"}));
    EXPECT_FALSE(overlay.FullScreen());
    EXPECT_FALSE(overlay.RequestClose());
}

TEST_F(OverlayFixture, OnlyOneFullScreenAdIsUpAtATime) {
    const auto first = Show(false, 0, 3);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(Show(false, 0, 3), 0u);
    timeline.AdvanceTo(3);
    EXPECT_EQ(Events(), (std::vector<std::string>{"closed@3.000000"})) << "the refused show scheduled nothing";
    EXPECT_NE(Show(false, 0, 3), 0u) << "a new panel once the first is down";
}

// Tests are tied to a fixture class, so turning auto-close off takes a class of its own.
struct ManualOverlayFixture : OverlayFixture {
    ManualOverlayFixture() : OverlayFixture(false) {}
};

TEST_F(ManualOverlayFixture, WithoutAutoCloseThePanelWaitsForTheUser) {
    ASSERT_NE(Show(false, 0, 3), 0u);
    // Far beyond the 3 seconds asked for, which would have closed the panel with auto-close on.
    timeline.AdvanceTo(600);
    EXPECT_TRUE(overlay.FullScreen());
    EXPECT_TRUE(overlay.RequestClose());
    timeline.AdvanceTo(600.1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"closed@600.100000"}));
}

TEST(AdOverlay, BannersAreChangedInPlaceAndRemoved) {
    AdOverlay overlay;
    AdOverlay::BannerView view;
    view.Network = "admob";
    view.Format = "Banner";
    view.Width = 320;
    view.Height = 50;
    const auto a = overlay.AddBanner(view);
    const auto b = overlay.AddBanner(view);
    ASSERT_NE(a, b);
    EXPECT_TRUE(overlay.UpdateBanner(a, [](AdOverlay::BannerView& v) {
        v.Visible = true;
        v.PositionCode = 6;
        v.Id = 999;  // the id is the overlay's, not the caller's
    }));
    // Still found under its first id, so the 999 written by the callback was not kept.
    EXPECT_TRUE(overlay.Banner(a)->Visible);
    EXPECT_EQ(overlay.Banner(a)->PositionCode, 6);
    EXPECT_FALSE(overlay.Banner(b)->Visible);
    EXPECT_TRUE(overlay.RemoveBanner(a));
    EXPECT_FALSE(overlay.RemoveBanner(a));
    EXPECT_FALSE(overlay.UpdateBanner(a, [](AdOverlay::BannerView&) {}));
    ASSERT_EQ(overlay.Banners().size(), 1u);
    EXPECT_EQ(overlay.Banners()[0].Id, b);
}

}  // namespace
}  // namespace host::clients
