#pragma once
// What the outside services put over the game, drawn each frame from the sandbox clients'
// models as one flat list: banners and square banners, the full-screen test ad with its close
// button and rewarded countdown, the store's review card, the consent form, the operating
// system's alert dialog (the no-connection dialog) and its toasts, from bottom to top.
//
// A tap on a control answers the client as the user's tap on the phone would (closes the ad
// through its network, stores the consent the form was answered with, presses the dialog's
// button, rates or puts off the review). The full-screen ad, the review card, the consent form
// and the dialog are modal: while one is up every tap is theirs. Taps are measured against
// what the last Build drew, which is what the user saw.
//
// The clients answer by themselves in headless runs; for a person to answer them they are
// made with their automatic answers off (Session does so on the real clock).

#include <array>
#include <cstdint>
#include <vector>

#include "app/overlays/OverlayDrawing.h"
#include "host/android/OsBridge.h"
#include "host/clients/AdOverlay.h"
#include "host/clients/consent/SandboxConsent.h"
#include "host/clients/review/SandboxReview.h"
#include "host/render/DrawList2D.h"

namespace host {
class Host;
}
namespace host::clients {
class SandboxTimeline;
}

namespace app::overlays {

// The clients drawn; any may be missing (nothing of it is drawn). The clock is the one the
// clients' models are timed on (the rewarded countdown, toasts).
struct OverlaySources {
    host::clients::SandboxTimeline* clock = nullptr;
    host::clients::AdOverlay* ads = nullptr;
    host::clients::SandboxConsent* consent = nullptr;
    host::android::OsBridge* os = nullptr;
    host::clients::SandboxReview* review = nullptr;

    // The host's own systems of those kinds.
    static OverlaySources Of(const host::Host& host);
};

class ServiceOverlays {
public:
    // The consent form's purposes, purpose 1 first, as the form names them.
    static constexpr std::size_t PURPOSES = host::clients::SandboxConsent::PURPOSE_COUNT;
    static const std::array<const char*, PURPOSES>& PurposeNames();

    explicit ServiceOverlays(OverlaySources sources);

    // Adds this frame's overlays to `list` (after what is already in it: the game's controls)
    // for the window host::Screen describes.
    void Build(host::DrawList2D& list);
    // A tap at window pixels (x, y): true when an overlay took it (a control was hit, or a
    // modal overlay is up), false when it goes on to the game.
    bool Tap(float x, float y);
    // A modal overlay was up in the last Build.
    bool Modal() const { return modal; }

    // The consent form's purpose switches as the user has set them (all off when it opens).
    const std::array<bool, PURPOSES>& PurposeChoices() const { return purposeChoices; }

private:
    enum class Action {
        CloseAd, Banner,
        ConsentAcceptAll, ConsentRejectAll, ConsentConfirm, ConsentPurpose,
        DialogButton,
        ReviewStar, ReviewNotNow, ReviewSubmit,
    };
    struct Control {
        Box box;
        Action action;
        int index = 0;  // the purpose or the star
    };

    void AddControl(const Box& box, Action action, int index = 0) { controls.push_back({box, action, index}); }
    // A modal layer begins: it covers the window with `cover`, and what is under it stops
    // answering taps.
    void BeginModal(host::DrawList2D& list, const OverlayScreen& screen, host::Color cover);
    void BuildBanners(host::DrawList2D& list, const OverlayScreen& screen);
    void BuildFullScreenAd(host::DrawList2D& list, const OverlayScreen& screen, double now);
    void BuildReview(host::DrawList2D& list, const OverlayScreen& screen);
    void BuildConsent(host::DrawList2D& list, const OverlayScreen& screen);
    void BuildDialog(host::DrawList2D& list, const OverlayScreen& screen);
    void BuildToast(host::DrawList2D& list, const OverlayScreen& screen, double now);
    void Answer(const Control& control);

    OverlaySources sources;
    // What the last Build drew that answers taps, bottom to top.
    std::vector<Control> controls;
    bool modal = false;
    std::array<bool, PURPOSES> purposeChoices{};
    bool consentShown = false;
    int reviewStars = 0;
    bool reviewShown = false;
    // Read from the models each frame; kept so their strings keep their buffers.
    host::clients::AdOverlay::FullScreenPanel panel;
    std::vector<host::clients::AdOverlay::BannerView> banners;
    host::android::AlertDialog dialog;
    host::android::Toast toast;
};

}  // namespace app::overlays
