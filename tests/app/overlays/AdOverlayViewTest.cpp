// The ad networks' views over the game: the full-screen ad and the banners.

#include <memory>
#include <string>

#include "host/clients/admob/AdMobClient.h"
#include "tests/app/overlays/OverlayFixture.h"

namespace app::overlays {
namespace {

// The view prints the unit id on a full-screen ad, so the first test also looks for this text on
// the screen.
constexpr const char* UNIT = "ca-app-pub-1111111111111111/2222222222";

// Adds to the overlay fixture a way to load and show an ad, and to read back the events the ad
// client wrote to the trace.
class AdOverlayViewTest : public OverlayFixture {
protected:
    // A loaded ad of `format`, shown for `placement`, its close and reward heard.
    std::shared_ptr<host::clients::AdMobFullScreenAd> ShowAd(host::clients::AdMobFormat format, const std::string& placement) {
        // The slot lives on the heap and the callback shares it, so a load that answers after this
        // function has returned still writes to valid memory.
        auto loaded = std::make_shared<std::shared_ptr<host::clients::AdMobFullScreenAd>>();
        admob->Load(format, UNIT, {}, [this, loaded](std::shared_ptr<host::clients::AdMobFullScreenAd> ad, auto) {
            std::lock_guard lock(mutex);
            *loaded = std::move(ad);
        });
        // Longer than the 0.1 second latency the tests set for their formats, so the load has
        // answered by now.
        After(0.2);
        std::shared_ptr<host::clients::AdMobFullScreenAd> ad;
        {
            // The ad is copied out under the lock, which ends with this block; showing the ad and
            // waiting then happen without holding it.
            std::lock_guard lock(mutex);
            ad = *loaded;
        }
        EXPECT_TRUE(ad) << "the ad did not load";
        // An ASSERT cannot be used in a function that returns a value, so a failed load returns
        // null and the calling test asserts on the result.
        if (!ad) return nullptr;
        // Set before Show, so that a close right after the opening is heard as well.
        ad->OnAdFullScreenContentClosed = [this] { Heard("closed"); };
        ad->Show(placement, [this](const host::clients::AdMobReward&) { Heard("rewarded"); });
        After(0.01);
        return ad;
    }
    // The trace also holds ad records without an "event" field; these are skipped, which leaves
    // the events in the order they were written.
    std::vector<std::string> AdEvents() const {
        std::vector<std::string> out;
        for (const auto& r : trace.Records("ads"))
            if (r.contains("event")) out.push_back(r["event"].get<std::string>());
        return out;
    }
};

// Follows one interstitial from opening to close. The safe area counts y from the bottom and the
// draw list counts it from the top, so a safe height of 900 in the 960 pixel window means that
// drawing must start at y = 60.
TEST_F(AdOverlayViewTest, AFullScreenAdShowsWhoShowsItAndOnlyItsCloseButtonEndsIt) {
    host::Screen::SetSafeArea({0, 0, 540, 900});  // a notch takes the top 60 pixels
    StartAdMob({{"Interstitial", {{"latencyMin", 0.1}, {"latencyMax", 0.1}, {"showSeconds", 4}}}});
    ASSERT_TRUE(ShowAd(host::clients::AdMobFormat::Interstitial, "Level Win"));
    Draw();
    for (const char* text : {"Test Ad", "AdMob", "Interstitial", "Placement: Level Win", UNIT}) EXPECT_TRUE(Shows(text)) << text;
    EXPECT_TRUE(overlays->Modal());
    // The position is checked by ranges, not exact pixels: below the notch, in the upper part of
    // the window and in its right half, without running over the right edge at 540.
    const Item* close = Text("X");
    ASSERT_TRUE(close);
    EXPECT_GE(close->y, 60) << "the close button hides under the notch";
    EXPECT_LT(close->y, 160);
    EXPECT_GT(close->x, 270) << "the close button is not in the top right corner";
    EXPECT_LE(close->x + close->w, 540);

    // Taps on the ad are the ad's, and nobody closes it but the user: it outstays its time.
    EXPECT_TRUE(overlays->Tap(270, 500));
    EXPECT_TRUE(overlays->Tap(5, 950));
    // Ten seconds is well past the showSeconds of 4, so an ad that closed itself on time would be
    // gone by the next check.
    After(10);
    EXPECT_TRUE(ads->FullScreen());
    EXPECT_TRUE(HeardSoFar().empty());

    // The close is checked in three places: the overlay no longer holds the ad, the callback was
    // heard once, and the trace ends with the event.
    EXPECT_TRUE(TapOn("X"));
    After(0.1);
    EXPECT_FALSE(ads->FullScreen());
    EXPECT_EQ(HeardSoFar(), (std::vector<std::string>{"closed"}));
    EXPECT_EQ(AdEvents().back(), "closed") << "the network did not report the close";
    Draw();
    EXPECT_FALSE(Shows("Test Ad"));
    EXPECT_FALSE(overlays->Modal());
    EXPECT_FALSE(overlays->Tap(270, 500)) << "with the ad gone, taps are the game's";
}

// Shows two ads in a row. The first is kept open until its reward and the second is closed at
// once, so the list of callbacks tells the two outcomes apart.
TEST_F(AdOverlayViewTest, ARewardedAdCountsDownToItsRewardAndAnEarlyCloseForfeitsIt) {
    StartAdMob({{"Rewarded", {{"latencyMin", 0.1}, {"latencyMax", 0.1}, {"rewardSeconds", 5}}}});
    ASSERT_TRUE(ShowAd(host::clients::AdMobFormat::Rewarded, "Revive"));
    ASSERT_TRUE(ads->FullScreen());
    // Moments are counted from the time the ad opened, as ShowAd has already let some time pass.
    const double shown = ads->FullScreen()->OpenedAt;
    struct Moment {
        double after;
        const char* text;
    };
    // The bar rounds the remaining time up to whole seconds: after 2.5 of the 5 seconds, 2.5 are
    // left and it reads 3; after 4.2, 0.8 are left and it reads 1. At 5.0 the reward is granted.
    for (const Moment m : {Moment{0.01, "Reward in 5 s"}, Moment{2.5, "Reward in 3 s"}, Moment{4.2, "Reward in 1 s"},
                           Moment{5.0, "Reward granted"}}) {
        SCOPED_TRACE(m.after);
        At(shown + m.after);
        Draw();
        EXPECT_TRUE(Shows(m.text)) << "the bar reads something else";
    }
    EXPECT_EQ(HeardSoFar(), (std::vector<std::string>{"rewarded"}));
    TapOn("X");
    After(0.1);

    ASSERT_TRUE(ShowAd(host::clients::AdMobFormat::Rewarded, "Revive")) << "a second ad";
    TapOn("X");
    // Waits past the 5 second countdown, so a reward still pending after the close would show up
    // in the list.
    After(10);
    // The first ad accounts for "rewarded" and the first "closed"; the second adds only its own
    // "closed".
    EXPECT_EQ(HeardSoFar(), (std::vector<std::string>{"rewarded", "closed", "closed"}))
        << "an ad closed before its countdown ended still rewarded";
}

// One banner as a network would ask for it, in density-independent units, and the pixel box it
// must be drawn in.
struct BannerCase {
    const char* name;
    const char* network;
    const char* format;
    const char* position;  // anchored, unless fixed
    bool fixed;
    // x and y count only for a fixed position. A width of -1 asks for a banner as wide as the
    // window.
    int x, y, width, height;  // dp
    host::DrawList2D::Item expected;  // the box, in pixels
};

// Each case places a single banner and compares its frame with a box worked out by hand, then
// checks that the labels stay inside that frame.
TEST_F(AdOverlayViewTest, BannersSitAtTheirPositionsInsideTheSafeAreaSizedByTheDensity) {
    // Density is measured against 160 dots an inch, so 240 / 160 gives the factor of 1.5.
    host::Screen::SetDpi(240);                     // 1.5 pixels a dp
    host::Screen::SetSafeArea({0, 0, 540, 900});  // the top 60 pixels are the notch's
    auto box = [](float x, float y, float w, float h) {
        host::DrawList2D::Item i;
        i.x = x, i.y = y, i.w = w, i.h = h;
        return i;
    };
    // For the first case, 320 by 50 dp become 480 by 75 pixels, so x = (540 - 480) / 2 = 30 and y
    // = 960 - 75 = 885. Vertical centring uses the area under the notch: 60 + (900 - 375) / 2 =
    // 322.5. A fixed position is scaled but not moved by the notch: 10 and 100 dp become 15 and
    // 150. A 400 dp square would be 600 pixels, so it shrinks to the window's 540 on both sides.
    const BannerCase cases[] = {
        {"bottom centre", "admob", "Banner", "Bottom", false, 0, 0, 320, 50, box(30, 885, 480, 75)},
        {"top right", "admob", "Banner", "TopRight", false, 0, 0, 320, 50, box(60, 60, 480, 75)},
        {"square top left", "max", "SqaureBanner", "TopLeft", false, 0, 0, 300, 250, box(0, 60, 450, 375)},
        {"square bottom centre", "max", "SqaureBanner", "BottomCenter", false, 0, 0, 300, 250, box(45, 585, 450, 375)},
        {"square centre right", "admob", "SqaureBanner", "CenterRight", false, 0, 0, 300, 250, box(90, 322.5f, 450, 375)},
        {"adaptive centred", "max", "Banner", "Centered", false, 0, 0, -1, 50, box(0, 472.5f, 540, 75)},
        {"unknown position is the top", "admob", "Banner", "Unknown", false, 0, 0, 320, 50, box(30, 60, 480, 75)},
        {"fixed position", "admob", "Banner", "Top", true, 10, 100, 320, 50, box(15, 150, 480, 75)},
        {"too big for the window", "max", "SqaureBanner", "TopLeft", false, 0, 0, 400, 400, box(0, 60, 540, 540)},
    };
    for (const BannerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with new clients, because the first drawn item is taken to be this
        // banner's frame and a banner from an earlier case would get in the way.
        MakeClients();
        host::clients::AdOverlay::BannerView view;
        view.Network = c.network;
        view.Format = c.format;
        view.PositionName = c.position;
        view.FixedPosition = c.fixed;
        view.X = c.x, view.Y = c.y, view.Width = c.width, view.Height = c.height;
        view.Visible = true;
        ads->AddBanner(view);
        Draw();
        ASSERT_FALSE(list.Items().empty());
        const Item& frame = list.Items()[0];
        EXPECT_FLOAT_EQ(frame.x, c.expected.x);
        EXPECT_FLOAT_EQ(frame.y, c.expected.y);
        EXPECT_FLOAT_EQ(frame.w, c.expected.w);
        EXPECT_FLOAT_EQ(frame.h, c.expected.h);
        // The string_view makes this a comparison of text; comparing the two char pointers would
        // compare addresses.
        for (const char* text : {"Test Ad", std::string_view(c.network) == "admob" ? "AdMob" : "AppLovin MAX"}) {
            const Item* t = Text(text);
            ASSERT_TRUE(t) << text;
            // The 0.01 pixel allowance on the far edges absorbs float rounding in the sums.
            EXPECT_TRUE(t->x >= frame.x && t->x + t->w <= frame.x + frame.w + 0.01f && t->y >= frame.y &&
                        t->y + t->h <= frame.y + frame.h + 0.01f)
                << text << " is drawn outside its banner";
        }
    }
}

// Uses one banner in both states: added without setting Visible it must neither draw nor take
// taps, and once visible it must do both without becoming modal.
TEST_F(AdOverlayViewTest, AHiddenBannerIsNotDrawnAndAShownOneTakesOnlyTheTapsOnIt) {
    host::clients::AdOverlay::BannerView view;
    view.Network = "admob";
    view.Format = "Banner";
    view.PositionName = "Bottom";
    view.Width = 320, view.Height = 50;
    const auto id = ads->AddBanner(view);
    Draw();
    EXPECT_TRUE(list.Items().empty());
    EXPECT_FALSE(overlays->Tap(270, 930));

    // Changes the stored banner through its id; the local view is not used again.
    ads->UpdateBanner(id, [](auto& v) { v.Visible = true; });
    Draw();
    EXPECT_TRUE(Shows("Test Ad"));
    EXPECT_FALSE(overlays->Modal());
    EXPECT_TRUE(overlays->Tap(270, 935)) << "a tap on the banner reached the game under it";
    // The same kind of tap outside the banner must still reach the game, which a full-screen ad
    // would have taken.
    EXPECT_FALSE(overlays->Tap(270, 500));
}

}  // namespace
}  // namespace app::overlays
