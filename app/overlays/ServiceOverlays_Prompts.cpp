// What asks the user something: the store's review card, the consent form and the operating
// system's dialog; and its toasts, which ask nothing.

#include <algorithm>
#include <cstdio>

#include "app/overlays/ServiceOverlays.h"

namespace app::overlays {

namespace {
using Align = host::DrawList2D::Align;
}  // namespace

// Draws the card from the client's state and from reviewStars, which Answer sets between frames.
// Comparing this frame's state with reviewShown tells a card that has just opened from one that
// was already up, so a rating survives redraws but not a new card.
void ServiceOverlays::BuildReview(host::DrawList2D& list, const OverlayScreen& screen) {
    const bool shown = sources.review && sources.review->PromptShown();
    if (shown && !reviewShown) reviewStars = 0;  // a new card starts unrated
    // Stored before the early return, so a frame without the card clears it. Below the return it
    // would stay true, and the next card would open with the old stars.
    reviewShown = shown;
    if (!shown) return;
    BeginModal(list, screen, palette::DIM);
    const float s = screen.Scale();
    const Box& safe = screen.safe;
    // A sheet along the bottom, as the store shows it.
    const float h = 340 * s;
    const Box sheet{safe.x, safe.Bottom() - h, safe.w, h};
    list.AddRect(sheet.x, sheet.y, sheet.w, sheet.h, palette::CARD);
    const Box inner = sheet.Inset(24 * s);
    AddLabel(list, "Rate this app", {inner.x, inner.y, inner.w, 40 * s}, 30 * s, palette::INK);
    AddLabel(list, "Tell others what you think", {inner.x, inner.y + 44 * s, inner.w, 30 * s}, 20 * s, palette::MUTED);
    // The stars, 1 to 5; the chosen one and those before it lit.
    const int stars = host::clients::SandboxReview::MAX_STARS;
    // The 1.25 reserves a quarter of a star's width per star for the gaps. With five stars, s = 1
    // and inner.w = 492, the limit is 78.7, so 64 holds and each gap is (492 - 320) / 4 = 43.
    // Needs at least two stars, as the gap divides by one less than their number.
    const float star = std::min(64 * s, inner.w / (stars * 1.25f));
    const float gap = (inner.w - star * stars) / (stars - 1);
    char digit[12];  // room for any int, so the compiler can see it fits
    for (int i = 1; i <= stars; ++i) {
        const Box box{inner.x + (i - 1) * (star + gap), inner.y + 96 * s, star, star};
        std::snprintf(digit, sizeof digit, "%d", i);
        // With reviewStars at 3, stars 1 to 3 are lit; at 0 none is.
        AddButton(list, box, digit, star * 0.5f, i <= reviewStars ? palette::STAR_ON : palette::STAR_OFF, palette::INK);
        AddControl(box, Action::ReviewStar, i);
    }
    const float bw = (inner.w - 16 * s) / 2, bh = 56 * s;
    const Box notNow{inner.x, inner.Bottom() - bh, bw, bh};
    const Box submit{inner.Right() - bw, inner.Bottom() - bh, bw, bh};
    AddButton(list, notNow, "Not now", 24 * s, palette::SECONDARY, palette::ACCENT);
    // Grey until a star is chosen, the same condition Answer checks before it sends. The control
    // is registered either way, so an early tap is taken without effect.
    AddButton(list, submit, "Submit", 24 * s, reviewStars > 0 ? palette::ACCENT : palette::SWITCH_OFF, palette::ACCENT_TEXT);
    AddControl(notNow, Action::ReviewNotNow);
    AddControl(submit, Action::ReviewSubmit);
}

// Laid out from both ends: the texts push y down from the top, the answers are fixed to the
// bottom, and the switches share what is left between them. The switches live in purposeChoices,
// not in the client, until one of the three answers is tapped.
void ServiceOverlays::BuildConsent(host::DrawList2D& list, const OverlayScreen& screen) {
    const bool shown = sources.consent && sources.consent->FormShown();
    if (shown && !consentShown) purposeChoices.fill(false);  // a new form starts with nothing chosen
    // Updated on hidden frames too, so that the next opening is recognised and its switches are
    // reset.
    consentShown = shown;
    if (!shown) return;
    BeginModal(list, screen, palette::DIM);
    const float s = screen.Scale();
    const Box card = screen.safe.Inset(16 * s);
    list.AddRect(card.x, card.y, card.w, card.h, palette::CARD);
    const Box inner = card.Inset(20 * s);

    float y = inner.y;
    // The box's height is left at zero because the text reports the height it took. Adding that to
    // y keeps the following parts clear when a narrow window wraps into more lines.
    y += AddWrappedText(list, "Lancer asks for your consent to use your personal data to:", {inner.x, y, inner.w, 0},
                        24 * s, palette::INK);
    y += 4 * s;
    y += AddWrappedText(list, "Switch on what you agree to and confirm your choices, or accept or reject them all.",
                        {inner.x, y, inner.w, 0}, 17 * s, palette::MUTED);
    y += 8 * s;
    // The answers along the bottom: accept all over reject all and the chosen purposes.
    const float bh = 52 * s, gap = 12 * s;
    // Sits one button and one gap above the lower pair: at s = 1 its top is 2 * 52 + 12 = 116
    // above the inner bottom.
    const Box acceptAll{inner.x, inner.Bottom() - 2 * bh - gap, inner.w, bh};
    const float half = (inner.w - gap) / 2;
    const Box rejectAll{inner.x, inner.Bottom() - bh, half, bh};
    const Box confirm{inner.Right() - half, inner.Bottom() - bh, half, bh};

    // One switch per purpose, in the room left between the texts and the answers; every
    // purpose's name at the one size that fits the longest.
    const float rows = static_cast<float>(PURPOSES);
    // With eleven purposes and 440 pixels left, a row is 40 high; more room stops at 48 * s. If
    // the texts already reach the answers, the outer max gives 0 instead of a negative height, and
    // a row of no height can't be hit.
    const float row = std::max(0.0f, std::min(48 * s, (acceptAll.y - gap - y) / rows));
    const float knob = row * 0.6f;
    const float labelW = inner.w - knob * 1.9f - 12 * s;
    float size = std::min(18 * s, row / 1.3f);
    // Each result is the next call's upper limit, so the size can only shrink and ends at what the
    // longest name needs. It starts from the row's height: a 20 pixel row allows at most 20 / 1.3
    // = 15.4.
    for (const char* name : PurposeNames()) size = FitTextSize(name, labelW, size);
    for (std::size_t i = 0; i < PURPOSES; ++i) {
        const Box line{inner.x, y + row * static_cast<float>(i), inner.w, row};
        const Box track{line.Right() - knob * 1.9f, line.y + (row - knob) / 2, knob * 1.9f, knob};
        const bool on = purposeChoices[i];
        list.AddText(PurposeNames()[i], line.x, line.y, labelW, row, size, palette::INK);
        list.AddRect(track.x, track.y, track.w, track.h, on ? palette::SWITCH_ON : palette::SWITCH_OFF);
        // The dot is a square as high as the track, at its right end when on and at its left when
        // off, then inset so the track shows around it.
        const Box dot = Box{on ? track.Right() - knob : track.x, track.y, knob, knob}.Inset(knob * 0.12f);
        list.AddRect(dot.x, dot.y, dot.w, dot.h, palette::CARD);
        // The whole row is the control, so tapping the purpose's name flips its switch as well.
        AddControl(line, Action::ConsentPurpose, static_cast<int>(i));
    }
    AddButton(list, acceptAll, "Accept all", 24 * s, palette::ACCENT, palette::ACCENT_TEXT);
    AddButton(list, rejectAll, "Reject all", 22 * s, palette::SECONDARY, palette::ACCENT);
    AddButton(list, confirm, "Confirm choices", 22 * s, palette::SECONDARY, palette::ACCENT);
    AddControl(acceptAll, Action::ConsentAcceptAll);
    AddControl(rejectAll, Action::ConsentRejectAll);
    AddControl(confirm, Action::ConsentConfirm);
}

// The card is centred and drawn before its texts, so their heights have to be measured first.
// Measuring and drawing must use the same widths and font sizes, or the texts would not match the
// card.
void ServiceOverlays::BuildDialog(host::DrawList2D& list, const OverlayScreen& screen) {
    if (!sources.os || !sources.os->CopyOpenDialog(dialog)) return;
    // An alert dialog is modal whether or not it is cancelable: outside touches never reach the game.
    BeginModal(list, screen, palette::DIM);
    const float s = screen.Scale();
    const Box& safe = screen.safe;
    const float w = std::min(safe.w - 48 * s, 480 * s);
    const float pad = 24 * s;
    const float title = 26 * s, body = 20 * s, bh = 52 * s;
    const float textW = w - 2 * pad;
    // A missing title takes its 12 * s gap with it; the drawing below tests the same condition to
    // stay in step with this height.
    const float titleH = dialog.Title.empty() ? 0 : WrappedTextHeight(dialog.Title, textW, title) + 12 * s;
    const float h = pad + titleH + WrappedTextHeight(dialog.Message, textW, body) + 16 * s + bh + 8 * s;
    const Box card{safe.x + (safe.w - w) / 2, safe.y + (safe.h - h) / 2, w, h};
    list.AddRect(card.x, card.y, card.w, card.h, palette::CARD);
    float y = card.y + pad;
    if (!dialog.Title.empty()) y += AddWrappedText(list, dialog.Title, {card.x + pad, y, textW, 0}, title, palette::INK) + 12 * s;
    AddWrappedText(list, dialog.Message, {card.x + pad, y, textW, 0}, body, palette::MUTED);
    // Without a label there is no button to press, but the layer is still modal and takes every
    // tap while the dialog is open.
    if (dialog.PositiveButton.empty()) return;
    // Width is estimated at 0.6 of the font size per byte of the label. At s = 1, "OK" gives 58.4
    // and gets the minimum of 96, while a nine-letter label gets 118.8 + 32 = 150.8.
    const float bw = std::max(96 * s, 0.6f * 22 * s * static_cast<float>(dialog.PositiveButton.size()) + 32 * s);
    const Box button{card.Right() - pad / 2 - bw, card.Bottom() - 8 * s - bh, bw, bh};
    AddButton(list, button, dialog.PositiveButton, 22 * s, palette::CARD, palette::ACCENT);
    AddControl(button, Action::DialogButton);
}

// Neither begins a modal layer nor adds a control, so a tap on the toast goes to whatever lies
// under it.
void ServiceOverlays::BuildToast(host::DrawList2D& list, const OverlayScreen& screen, double now) {
    if (!sources.os || !sources.os->CopyVisibleToast(now, toast)) return;
    // Over everything, near the bottom; it takes no taps.
    const float s = screen.Scale();
    const Box& safe = screen.safe;
    const float size = 20 * s;
    const float maxW = safe.w - 48 * s;
    // Short texts get a pill of about their own length: ten characters at s = 1 give 116, and a
    // pill 148 wide. On a safe area 540 wide the text is capped at 460, so from 40 characters on
    // it relies on wrapping.
    const float textW = std::min(maxW - 32 * s, 0.58f * size * static_cast<float>(toast.Text.size()));
    const float h = WrappedTextHeight(toast.Text, textW, size) + 20 * s;
    const float w = textW + 32 * s;
    // The bottom edge stays 96 * s above the safe area's end, so more lines make the pill grow
    // upwards.
    const Box pill{safe.x + (safe.w - w) / 2, safe.Bottom() - 96 * s - h, w, h};
    list.AddRect(pill.x, pill.y, pill.w, pill.h, palette::TOAST);
    AddWrappedText(list, toast.Text, {pill.x + 16 * s, pill.y + 10 * s, textW, 0}, size, {1, 1, 1, 1}, Align::Center);
}

}  // namespace app::overlays
