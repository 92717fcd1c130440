// Every overlay laid out on windows of other sizes and shapes: nothing leaves the window or
// the safe area, no two texts sit on each other, and texts stay big enough to read.

#include <algorithm>
#include <string>
#include <vector>

#include "tests/app/overlays/OverlayFixture.h"

namespace app::overlays {
namespace {

// Opens each kind of overlay on each window and checks the geometry of the drawn items. For every
// pair the test sets the screen and safe area, makes new clients, opens one overlay through Show
// and draws it. Faults then walks the draw list and returns a line for each broken rule, so an
// empty result means the layout holds.
struct Window {
    const char* name;
    int width, height;
    float notch;  // pixels the notch takes from the top
};

enum class Kind { FullScreenAd, ConsentForm, Dialog, ReviewCard, Toast };
struct OverlayKind {
    const char* name;
    Kind kind;
};

class OverlayLayout : public OverlayFixture {
protected:
    void ShowToast() {
        os->ShowToast("Video is not available right now, please try again later");
        After(0.1);
    }

    void Show(Kind kind) {
        switch (kind) {
            case Kind::FullScreenAd: return OpenRewardedPanel();
            case Kind::ConsentForm: return ShowConsentForm();
            case Kind::Dialog: return ShowNoConnectionDialog();
            case Kind::ReviewCard: return LaunchReview();
            case Kind::Toast: return ShowToast();
        }
    }

    // What is wrong with this frame's layout, one line each.
    std::vector<std::string> Faults(const Window& w) const {
        std::vector<std::string> faults;
        // Allows for float rounding at the edges, a hundredth of a pixel.
        const float eps = 0.01f;
        const auto items = list.Items();
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Item& a = items[i];
            const std::string what = a.kind == host::DrawList2D::Kind::Text ? "\"" + a.text + "\"" : "a box";
            if (a.x < -eps || a.y < -eps || a.x + a.w > w.width + eps || a.y + a.h > w.height + eps)
                faults.push_back(what + " leaves the window");
            if (a.kind != host::DrawList2D::Kind::Text) continue;
            // Only texts must clear the notch; a box may reach under it, such as one that dims the
            // whole window.
            if (a.y < w.notch - eps) faults.push_back(what + " sits under the notch");
            if (a.size < 8) faults.push_back(what + " is too small to read");
            // A line of text is taken to need 1.17 times its size, so size 20 needs a box at least
            // 23.4 high.
            if (a.size * 1.17f > a.h + eps) faults.push_back(what + " is taller than its box");
            for (std::size_t j = i + 1; j < items.size(); ++j) {
                const Item& b = items[j];
                if (b.kind != host::DrawList2D::Kind::Text) continue;
                // The shared width is the nearer right edge minus the farther left edge, negative
                // when the texts are apart: 10 to 50 against 45 to 90 gives 5.
                const float across = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
                const float down = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
                if (across > 1 && down > 1) faults.push_back(what + " overlaps \"" + b.text + "\"");
            }
        }
        return faults;
    }
};

TEST_F(OverlayLayout, EveryOverlayFitsEveryWindow) {
    const Window windows[] = {
        {"portrait 540 x 960", 540, 960, 0},
        {"phone 1080 x 1920 with a notch", 1080, 1920, 80},
        {"landscape 960 x 540", 960, 540, 0},
        {"small 320 x 480", 320, 480, 0},
        {"tall 720 x 1600 with a notch", 720, 1600, 90},
    };
    const OverlayKind kinds[] = {
        {"full-screen ad", Kind::FullScreenAd}, {"consent form", Kind::ConsentForm}, {"dialog", Kind::Dialog},
        {"review card", Kind::ReviewCard},      {"toast", Kind::Toast},
    };
    for (const Window& w : windows) {
        for (const OverlayKind& kind : kinds) {
            SCOPED_TRACE(std::string(kind.name) + " on " + w.name);
            host::Screen::SetResolution(w.width, w.height);
            // The rectangle starts at 0 and loses the notch from its height, so its y counts up
            // from the bottom, while the draw list's y counts down from the top.
            host::Screen::SetSafeArea({0, 0, static_cast<float>(w.width), w.height - w.notch});
            // New clients drop the overlay of the previous round, which would otherwise be drawn
            // along with this one.
            MakeClients();
            Show(kind.kind);
            Draw();
            EXPECT_FALSE(Texts().empty()) << "nothing drawn";
            // Comparing with an empty list makes a failure print every fault found.
            EXPECT_EQ(Faults(w), std::vector<std::string>{});
        }
    }
}

}  // namespace
}  // namespace app::overlays
