// The ad networks' views: banners at their anchored or fixed positions, and the full-screen ad.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "app/overlays/ServiceOverlays.h"

namespace app::overlays {

namespace {

using Align = host::DrawList2D::Align;

// Where an anchored position puts a view inside the safe area: 0 the left (top) edge, 0.5 the
// middle, 1 the right (bottom) edge. The two networks name their positions differently.
struct Anchor {
    std::string_view name;
    float across, down;
};
constexpr Anchor ANCHORS[] = {
    {"Top", 0.5f, 0},       {"TopCenter", 0.5f, 0},   {"Bottom", 0.5f, 1},     {"BottomCenter", 0.5f, 1},
    {"TopLeft", 0, 0},      {"TopRight", 1, 0},       {"BottomLeft", 0, 1},    {"BottomRight", 1, 1},
    {"Center", 0.5f, 0.5f}, {"Centered", 0.5f, 0.5f}, {"CenterLeft", 0, 0.5f}, {"CenterRight", 1, 0.5f},
};

// A position neither network has is the top, the networks' own default.
const Anchor& AnchorOf(std::string_view name) {
    for (const Anchor& a : ANCHORS)
        if (a.name == name) return a;
    return ANCHORS[0];
}

// How a person knows the networks.
std::string_view NetworkTitle(std::string_view network) {
    if (network == "admob") return "AdMob";
    if (network == "max") return "AppLovin MAX";
    return network;
}

host::Color NetworkColor(std::string_view network) {
    if (network == "admob") return {0.09f, 0.32f, 0.72f, 1};
    if (network == "max") return {0.24f, 0.13f, 0.45f, 1};
    return {0.25f, 0.27f, 0.3f, 1};
}

constexpr host::Color WHITE{1, 1, 1, 1};
constexpr host::Color FRAME{0.2f, 0.2f, 0.22f, 1};

}  // namespace

void ServiceOverlays::BuildBanners(host::DrawList2D& list, const OverlayScreen& screen) {
    if (!sources.ads) return;
    sources.ads->CopyBanners(banners);
    const Box& safe = screen.safe;
    for (const auto& b : banners) {
        if (!b.Visible) continue;
        // An adaptive banner spans the width; a view never spills out of the safe area, so one
        // too big for a small window is drawn smaller, in proportion.
        float w = b.Width < 0 ? safe.w : screen.Dp(static_cast<float>(b.Width));
        float h = screen.Dp(static_cast<float>(b.Height));
        if (w <= 0 || h <= 0) continue;
        const float fit = std::min({1.0f, safe.w / w, safe.h / h});
        w *= fit;
        h *= fit;
        Box box;
        if (b.FixedPosition) {
            box = {screen.Dp(static_cast<float>(b.X)), screen.Dp(static_cast<float>(b.Y)), w, h};
        } else {
            const Anchor& a = AnchorOf(b.PositionName);
            box = {safe.x + (safe.w - w) * a.across, safe.y + (safe.h - h) * a.down, w, h};
        }
        list.AddRect(box.x, box.y, box.w, box.h, FRAME);
        const Box inner = box.Inset(std::max(1.0f, h * 0.03f));
        list.AddRect(inner.x, inner.y, inner.w, inner.h, WHITE);
        const bool square = b.Format != "Banner";
        const float text = (square ? inner.w * 0.09f : inner.h * 0.36f);
        // The badge first, then who shows the ad and in which format.
        const std::string_view title = host::clients::AdOverlay::FullScreenPanel::TITLE;
        if (square) {
            const Box badge{inner.x, inner.y, inner.w * 0.35f, inner.h * 0.14f};
            AddButton(list, badge, title, text, palette::BADGE, palette::INK);
            list.AddText(NetworkTitle(b.Network), inner.x, inner.y + inner.h * 0.3f, inner.w, inner.h * 0.2f,
                         FitTextSize(NetworkTitle(b.Network), inner.w * 0.9f, text * 1.4f), NetworkColor(b.Network), Align::Center);
            list.AddText(b.Format, inner.x, inner.y + inner.h * 0.5f, inner.w, inner.h * 0.2f,
                         FitTextSize(b.Format, inner.w * 0.9f, text), palette::INK, Align::Center);
            list.AddText(b.Unit, inner.x, inner.y + inner.h * 0.75f, inner.w, inner.h * 0.15f,
                         FitTextSize(b.Unit, inner.w * 0.9f, text * 0.6f), palette::MUTED, Align::Center);
        } else {
            const Box badge{inner.x, inner.y, inner.w * 0.25f, inner.h};
            AddButton(list, badge, title, text, palette::BADGE, palette::INK);
            const Box rest{badge.Right() + inner.h * 0.2f, inner.y, inner.w - badge.w - inner.h * 0.4f, inner.h};
            list.AddText(NetworkTitle(b.Network), rest.x, rest.y, rest.w * 0.6f, rest.h,
                         FitTextSize(NetworkTitle(b.Network), rest.w * 0.55f, text), NetworkColor(b.Network));
            list.AddText(b.Format, rest.x + rest.w * 0.6f, rest.y, rest.w * 0.4f, rest.h,
                         FitTextSize(b.Format, rest.w * 0.4f, text * 0.8f), palette::MUTED, Align::Right);
        }
        AddControl(box, Action::Banner);
    }
}

void ServiceOverlays::BuildFullScreenAd(host::DrawList2D& list, const OverlayScreen& screen, double now) {
    if (!sources.ads || !sources.ads->CopyFullScreen(panel)) return;
    // The ad is a screen of its own over everything; its controls keep to the safe area.
    const host::Color color = NetworkColor(panel.Network);
    BeginModal(list, screen, color);
    const float s = screen.Scale();
    const Box& safe = screen.safe;

    // The bar: the badge, the countdown of a rewarded ad, the close button.
    const float bar = 64 * s;
    const float pad = 12 * s;
    list.AddRect(safe.x, safe.y, safe.w, bar, {0, 0, 0, 0.35f});
    AddButton(list, {safe.x + pad, safe.y + pad, 110 * s, bar - 2 * pad}, panel.TITLE, 22 * s, palette::BADGE, palette::INK);
    const Box close{safe.Right() - bar, safe.y, bar, bar};
    AddButton(list, close.Inset(8 * s), "X", 30 * s, {1, 1, 1, 0.92f}, palette::INK);
    AddControl(close, Action::CloseAd);
    char line[64];
    if (panel.Rewarded) {
        const double left = panel.CountdownAt(now);
        if (panel.RewardGranted)
            std::snprintf(line, sizeof line, "Reward granted");
        else
            std::snprintf(line, sizeof line, "Reward in %d s", static_cast<int>(std::ceil(left)));
        list.AddText(line, safe.x + 130 * s, safe.y, safe.w - 130 * s - bar - pad, bar, 24 * s, WHITE, Align::Right);
    }

    // The creative: who shows it, the format and where it was shown for.
    const Box card{safe.x + 32 * s, safe.y + safe.h * 0.25f, safe.w - 64 * s, safe.h * 0.42f};
    list.AddRect(card.x, card.y, card.w, card.h, WHITE);
    const float row = card.h / 6;
    list.AddText(panel.TITLE, card.x, card.y + row * 0.3f, card.w, row * 1.4f, 56 * s, color, Align::Center);
    list.AddText(NetworkTitle(panel.Network), card.x, card.y + row * 1.8f, card.w, row, 34 * s, palette::INK, Align::Center);
    list.AddText(panel.Format, card.x, card.y + row * 2.8f, card.w, row, FitTextSize(panel.Format, card.w * 0.9f, 30 * s),
                 palette::INK, Align::Center);
    std::string_view placement = panel.Placement;
    if (placement.empty()) placement = "no placement";
    std::snprintf(line, sizeof line, "Placement: %.*s", static_cast<int>(placement.size()), placement.data());
    list.AddText(line, card.x, card.y + row * 3.8f, card.w, row, FitTextSize(line, card.w * 0.9f, 24 * s), palette::MUTED,
                 Align::Center);
    list.AddText(panel.Unit, card.x, card.y + row * 4.8f, card.w, row, FitTextSize(panel.Unit, card.w * 0.9f, 18 * s),
                 palette::MUTED, Align::Center);
}

}  // namespace app::overlays
