/*
 * Connects the sandbox clients to the screen and to the user's finger. A frame's build empties the
 * control list, then lets the layers draw from bottom to top and register the boxes that answer
 * taps. A later tap is looked up in that list, and the control it hits becomes a call on its
 * client or a change of the form's own state. Such a change is drawn only by the next build, so
 * building and tapping have to alternate on the same object.
 */
#include "app/overlays/ServiceOverlays.h"

#include "host/clients/SandboxTimeline.h"
#include "host/core/Host.h"

namespace app::overlays {

// The pointers are borrowed, so the host's systems must outlive the overlays that use them.
OverlaySources OverlaySources::Of(const host::Host& host) {
    OverlaySources s;
    s.clock = host.GetSystem<host::clients::SandboxTimeline>();
    s.ads = host.GetSystem<host::clients::AdOverlay>();
    s.consent = host.GetSystem<host::clients::SandboxConsent>();
    s.os = host.GetSystem<host::android::OsBridge>();
    s.review = host.GetSystem<host::clients::SandboxReview>();
    return s;
}

// Entry i names purpose i + 1 and shares its index with purposeChoices and with the flag string
// sent to the consent client. A list shorter than PURPOSES would still compile and leave null
// names at its end.
const std::array<const char*, ServiceOverlays::PURPOSES>& ServiceOverlays::PurposeNames() {
    // The purposes of the Transparency and Consent Framework, version 2.
    static const std::array<const char*, PURPOSES> names{
        "Store and/or access information on a device",
        "Use limited data to select advertising",
        "Create profiles for personalised advertising",
        "Use profiles to select personalised advertising",
        "Create profiles to personalise content",
        "Use profiles to select personalised content",
        "Measure advertising performance",
        "Measure content performance",
        "Understand audiences through statistics",
        "Develop and improve services",
        "Use limited data to select content",
    };
    return names;
}

ServiceOverlays::ServiceOverlays(OverlaySources s) : sources(s) { controls.reserve(32); }

void ServiceOverlays::Build(host::DrawList2D& list) {
    controls.clear();
    modal = false;
    const OverlayScreen screen = OverlayScreen::Current();
    const double now = sources.clock ? sources.clock->Now() : 0.0;
    // Bottom to top; a modal layer covers what is below it, so the controls below stop answering.
    BuildBanners(list, screen);
    BuildFullScreenAd(list, screen, now);
    BuildReview(list, screen);
    BuildConsent(list, screen);
    BuildDialog(list, screen);
    BuildToast(list, screen, now);
}

// Must run before the layer adds its own controls, because clearing afterwards would drop those
// too. Only the controls go: what lower layers drew stays in the list under the cover.
void ServiceOverlays::BeginModal(host::DrawList2D& list, const OverlayScreen& screen, host::Color cover) {
    controls.clear();
    modal = true;
    list.AddRect(0, 0, screen.width, screen.height, cover);
}

bool ServiceOverlays::Tap(float x, float y) {
    // Searched backwards, so where two boxes overlap the one drawn later, on top, gets the tap.
    for (auto it = controls.rbegin(); it != controls.rend(); ++it)
        if (it->box.Contains(x, y)) {
            Answer(*it);
            return true;
        }
    return modal;
}

void ServiceOverlays::Answer(const Control& c) {
    switch (c.action) {
        case Action::CloseAd:
            if (sources.ads) sources.ads->RequestClose();
            break;
        case Action::Banner:
            break;  // a banner covers the game where it is; the sandbox ads lead nowhere
        case Action::ConsentAcceptAll:
            // The parentheses matter: with braces the string would hold two characters instead of
            // PURPOSES copies of '1'.
            if (sources.consent) sources.consent->AnswerForm(std::string(PURPOSES, '1'));
            break;
        case Action::ConsentRejectAll:
            if (sources.consent) sources.consent->AnswerForm(std::string(PURPOSES, '0'));
            break;
        case Action::ConsentConfirm: {
            // Purpose 1 comes first: of eleven purposes, with only 1 and 3 on, the flags read
            // "10100000000".
            std::string flags(PURPOSES, '0');
            for (std::size_t i = 0; i < PURPOSES; ++i)
                if (purposeChoices[i]) flags[i] = '1';
            if (sources.consent) sources.consent->AnswerForm(flags);
            break;
        }
        case Action::ConsentPurpose:
            // The index is used unchecked; BuildConsent registers only 0 to PURPOSES - 1.
            purposeChoices[static_cast<std::size_t>(c.index)] = !purposeChoices[static_cast<std::size_t>(c.index)];
            break;
        case Action::DialogButton:
            if (sources.os) sources.os->PressDialogButton();
            break;
        case Action::ReviewStar:
            reviewStars = c.index;
            break;
        case Action::ReviewNotNow:
            // Zero stands for putting the review off, which is why the stars count from 1.
            if (sources.review) sources.review->AnswerPrompt(0);
            break;
        case Action::ReviewSubmit:
            // Submitting needs a rating, as on the store's card.
            if (reviewStars > 0 && sources.review) sources.review->AnswerPrompt(reviewStars);
            break;
    }
}

}  // namespace app::overlays
