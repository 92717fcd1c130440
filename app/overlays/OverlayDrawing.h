#pragma once
// What the services' overlays and the debug overlay share to lay themselves out in window
// pixels (origin top left, y down): the screen they are laid out on, boxes, the palette and a
// few drawing steps (a button, text fitted to a width, text wrapped into lines). Nothing here
// allocates once the draw list has grown to a frame's size.

#include <string_view>

#include "host/render/DrawList2D.h"

namespace app::overlays {

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    float Right() const { return x + w; }
    float Bottom() const { return y + h; }
    // The box shrunk by `by` on every side (never below zero size).
    Box Inset(float by) const;
};

// The window the overlays cover, read from host::Screen: its size, its density and the safe
// area turned to window pixels from the top.
struct OverlayScreen {
    float width = 0, height = 0;
    float dpi = 160;
    Box safe;

    static OverlayScreen Current();
    // Density-independent pixels to window pixels.
    float Dp(float dp) const { return dp * dpi / 160.0f; }
    // How big the overlays' own controls and texts are drawn: 1 on the 540 x 960 portrait
    // window and on its landscape turn, less where a side is shorter, more where both are longer.
    float Scale() const;
};

namespace palette {
inline constexpr host::Color DIM{0, 0, 0, 0.6f};
inline constexpr host::Color CARD{1, 1, 1, 1};
inline constexpr host::Color INK{0.13f, 0.13f, 0.15f, 1};
inline constexpr host::Color MUTED{0.38f, 0.4f, 0.44f, 1};
inline constexpr host::Color ACCENT{0.1f, 0.45f, 0.91f, 1};        // buttons that agree
inline constexpr host::Color ACCENT_TEXT{1, 1, 1, 1};
inline constexpr host::Color SECONDARY{0.9f, 0.92f, 0.95f, 1};     // buttons that decline
inline constexpr host::Color BADGE{1.0f, 0.8f, 0.1f, 1};           // the "Test Ad" label
inline constexpr host::Color SWITCH_ON{0.1f, 0.65f, 0.35f, 1};
inline constexpr host::Color SWITCH_OFF{0.72f, 0.74f, 0.78f, 1};
inline constexpr host::Color TOAST{0.2f, 0.2f, 0.22f, 0.92f};
inline constexpr host::Color STAR_ON{1.0f, 0.72f, 0.0f, 1};
inline constexpr host::Color STAR_OFF{0.85f, 0.86f, 0.88f, 1};
}  // namespace palette

// The font size at which `text` fits in `width` pixels, at most `size` (DejaVu Sans averages a
// little over half its height per character).
float FitTextSize(std::string_view text, float width, float size);

// `text` in `box`, at `size` or smaller where the box is too narrow or too low for it.
void AddLabel(host::DrawList2D& list, std::string_view text, const Box& box, float size, host::Color ink,
              host::DrawList2D::Align align = host::DrawList2D::Align::Left);

// A filled box with its label centred in it.
void AddButton(host::DrawList2D& list, const Box& box, std::string_view label, float size, host::Color fill,
               host::Color ink);

// `text` broken at spaces into lines of at most `width` pixels, one text item per line from
// the top of `box`; returns the height the lines took.
float AddWrappedText(host::DrawList2D& list, std::string_view text, const Box& box, float size, host::Color ink,
                     host::DrawList2D::Align align = host::DrawList2D::Align::Left);
// The height those lines would take, drawing nothing (to size what holds them first).
float WrappedTextHeight(std::string_view text, float width, float size);

}  // namespace app::overlays
