// The services' overlays are built every frame of a windowed run: once the draw list and the
// copies of the models have grown to what is on screen, a frame allocates nothing.

#include "tests/app/overlays/OverlayFixture.h"
#include "tests/support/CountingAllocator.h"

namespace app::overlays {
namespace {

class OverlayFrameAlloc : public OverlayFixture {};

TEST_F(OverlayFrameAlloc, BuildingTheSameOverlaysAgainAllocatesNothing) {
    host::clients::AdOverlay::BannerView banner;
    banner.Network = "max";
    banner.Format = "SqaureBanner";
    banner.Unit = "0123456789abcdef";
    banner.PositionName = "BottomCenter";
    banner.Width = 300, banner.Height = 250;
    banner.Visible = true;
    ads->AddBanner(banner);
    OpenRewardedPanel();
    ShowConsentForm();
    LaunchReview();
    os->ShowToast("Video is not available right now, please try again later");
    ShowNoConnectionDialog();
    After(0.1);
    Draw();
    Draw();

    testsupport::CountAllocations count;
    for (int frame = 0; frame < 10; ++frame) Draw();
    EXPECT_EQ(count.Made(), 0);
    for (const char* text : {"Test Ad", "Accept all", "Rate this app", "OK"}) EXPECT_TRUE(Shows(text)) << text;
}

}  // namespace
}  // namespace app::overlays
