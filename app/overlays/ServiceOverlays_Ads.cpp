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

// How a person reads the formats (the system's own names are kept in the model).
std::string_view FormatTitle(std::string_view format) {
    if (format == "SqaureBanner") return "Square banner";
    if (format == "RewardedIntersititial") return "Rewarded interstitial";
    if (format == "AppOpen") return "App open";
    return format;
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
        const Box inner = box.Inset(std::max(1.0f, std::min(w, h) * 0.012f));
        list.AddRect(inner.x, inner.y, inner.w, inner.h, WHITE);
        // The badge first, then who shows the ad and in which format.
        const std::string_view title = host::clients::AdOverlay::FullScreenPanel::TITLE;
        const std::string_view network = NetworkTitle(b.Network), format = FormatTitle(b.Format);
        if (b.Format != "Banner") {
            const float size = inner.w * 0.09f;
            AddButton(list, {inner.x, inner.y, inner.w * 0.35f, inner.h * 0.14f}, title, size, palette::BADGE, palette::INK);
            const float x = inner.x + inner.w * 0.05f, textW = inner.w * 0.9f;
            AddLabel(list, network, {x, inner.y + inner.h * 0.3f, textW, inner.h * 0.2f}, size * 1.4f, NetworkColor(b.Network),
                     Align::Center);
            AddLabel(list, format, {x, inner.y + inner.h * 0.5f, textW, inner.h * 0.15f}, size, palette::INK, Align::Center);
            AddLabel(list, b.Unit, {x, inner.y + inner.h * 0.75f, textW, inner.h * 0.12f}, size * 0.6f, palette::MUTED,
                     Align::Center);
        } else {
            const float size = inner.h * 0.4f;
            const Box badge{inner.x, inner.y, inner.w * 0.25f, inner.h};
            AddButton(list, badge, title, size, palette::BADGE, palette::INK);
            const Box rest{badge.Right() + inner.h * 0.2f, inner.y, inner.w - badge.w - inner.h * 0.4f, inner.h};
            AddLabel(list, network, {rest.x, rest.y, rest.w * 0.58f, rest.h}, size, NetworkColor(b.Network));
            AddLabel(list, format, {rest.x + rest.w * 0.6f, rest.y, rest.w * 0.4f, rest.h}, size * 0.8f, palette::MUTED,
                     Align::Right);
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
    char line[128];
    if (panel.Rewarded) {
        const double left = panel.CountdownAt(now);
        if (panel.RewardGranted)
            std::snprintf(line, sizeof line, "Reward granted");
        else
            std::snprintf(line, sizeof line, "Reward in %d s", static_cast<int>(std::ceil(left)));
        AddLabel(list, line, {safe.x + 130 * s, safe.y, safe.w - 130 * s - bar - pad, bar}, 24 * s, WHITE, Align::Right);
    }

    // The creative: who shows it, the format and where it was shown for.
    const Box card{safe.x + 32 * s, safe.y + bar + (safe.h - bar) * 0.15f, safe.w - 64 * s, (safe.h - bar) * 0.55f};
    list.AddRect(card.x, card.y, card.w, card.h, WHITE);
    const float row = card.h / 6, x = card.x + card.w * 0.05f, textW = card.w * 0.9f;
    auto rowBox = [&](float from, float rows) { return Box{x, card.y + row * from, textW, row * rows}; };
    AddLabel(list, panel.TITLE, rowBox(0.3f, 1.4f), 56 * s, color, Align::Center);
    AddLabel(list, NetworkTitle(panel.Network), rowBox(1.8f, 1), 34 * s, palette::INK, Align::Center);
    AddLabel(list, FormatTitle(panel.Format), rowBox(2.8f, 1), 30 * s, palette::INK, Align::Center);
    std::string_view placement = panel.Placement;
    if (placement.empty()) placement = "none";
    std::snprintf(line, sizeof line, "Placement: %.*s", static_cast<int>(placement.size()), placement.data());
    AddLabel(list, line, rowBox(3.8f, 0.9f), 24 * s, palette::MUTED, Align::Center);
    AddLabel(list, panel.Unit, rowBox(4.8f, 0.8f), 18 * s, palette::MUTED, Align::Center);
}

}  // namespace app::overlays
