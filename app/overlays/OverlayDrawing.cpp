#include "app/overlays/OverlayDrawing.h"

#include <algorithm>

#include "host/ui/Screen.h"

namespace app::overlays {

namespace {
// Width of one character, as a share of the font's pixel height.
constexpr float GLYPH_WIDTH = 0.56f;
constexpr float LINE_SPACING = 1.3f;
// The height a line of text takes, ascenders to descenders, as a share of the font's size.
constexpr float GLYPH_HEIGHT = 1.17f;
}  // namespace

Box Box::Inset(float by) const {
    return {x + by, y + by, std::max(0.0f, w - 2 * by), std::max(0.0f, h - 2 * by)};
}

OverlayScreen OverlayScreen::Current() {
    OverlayScreen s;
    s.width = static_cast<float>(host::Screen::width());
    s.height = static_cast<float>(host::Screen::height());
    s.dpi = host::Screen::dpi() > 0 ? host::Screen::dpi() : 160.0f;
    // The safe area counts from the bottom, y up; the overlays from the top, y down.
    const host::Rect area = host::Screen::safeArea();
    s.safe = {area.x, s.height - (area.y + area.height), area.width, area.height};
    return s;
}

float OverlayScreen::Scale() const {
    // Against the portrait window turned whichever way this one is.
    const float longSide = std::max(width, height), shortSide = std::min(width, height);
    return std::max(0.5f, std::min(longSide / 960.0f, shortSide / 540.0f));
}

float FitTextSize(std::string_view text, float width, float size) {
    if (text.empty() || width <= 0) return size;
    return std::min(size, width / (GLYPH_WIDTH * static_cast<float>(text.size())));
}

void AddLabel(host::DrawList2D& list, std::string_view text, const Box& box, float size, host::Color ink,
              host::DrawList2D::Align align) {
    const float fitted = FitTextSize(text, box.w, std::min(size, box.h / GLYPH_HEIGHT));
    list.AddText(text, box.x, box.y, box.w, box.h, fitted, ink, align);
}

void AddButton(host::DrawList2D& list, const Box& box, std::string_view label, float size, host::Color fill,
               host::Color ink) {
    list.AddRect(box.x, box.y, box.w, box.h, fill);
    // A margin on either side, so the label never touches the button's edges.
    const float margin = box.w * 0.05f;
    AddLabel(list, label, {box.x + margin, box.y, box.w - 2 * margin, box.h}, size, ink, host::DrawList2D::Align::Center);
}

namespace {
// Lays `text` out in lines from the top of `box`, adding them to `list` when there is one.
float WrapLines(host::DrawList2D* list, std::string_view text, const Box& box, float size, host::Color ink,
                host::DrawList2D::Align align) {
    const std::size_t perLine = std::max<std::size_t>(1, static_cast<std::size_t>(box.w / (GLYPH_WIDTH * size)));
    const float lineHeight = size * LINE_SPACING;
    float y = box.y;
    while (!text.empty()) {
        std::size_t cut = text.size();
        if (cut > perLine) {
            // The last space that keeps the line short enough; a word longer than a line is cut.
            const std::size_t space = text.rfind(' ', perLine);
            cut = space == std::string_view::npos || space == 0 ? perLine : space;
        }
        if (list) list->AddText(text.substr(0, cut), box.x, y, box.w, lineHeight, size, ink, align);
        y += lineHeight;
        text.remove_prefix(cut);
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    }
    return y - box.y;
}
}  // namespace

float AddWrappedText(host::DrawList2D& list, std::string_view text, const Box& box, float size, host::Color ink,
                     host::DrawList2D::Align align) {
    return WrapLines(&list, text, box, size, ink, align);
}

float WrappedTextHeight(std::string_view text, float width, float size) {
    return WrapLines(nullptr, text, {0, 0, width, 0}, size, {}, host::DrawList2D::Align::Left);
}

}  // namespace app::overlays
