/*
 * Turns the shown elements into a 2D draw list in window pixels. Build first sets the window size
 * and the scales, which AddObject and AddWorldText read, so neither works before it. It then
 * gathers the outermost canvases and the texts outside any canvas, sorts the canvases, and emits
 * from back to front: world labels, then each canvas's objects depth first.
 */
#include "host/ui/UiDrawList.h"

#include <algorithm>

#include "host/core/Object.h"
#include "host/render/Camera.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/EventSystem.h"
#include "host/ui/Image.h"
#include "host/ui/Screen.h"
#include "host/ui/Text.h"

namespace host {

namespace {

// Multiplies alpha as well, so a tint with alpha below 1 also makes the image more transparent.
Color Times(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

DrawList2D::Fill FillOf(const Image& image) {
    // The fill method counts for Filled images alone; the others are drawn whole whatever method
    // they hold.
    if (image.type() != ImageType::Filled) return DrawList2D::Fill::Whole;
    switch (image.fillMethod()) {
        case FillMethod::Horizontal: return DrawList2D::Fill::Horizontal;
        case FillMethod::Vertical: return DrawList2D::Fill::Vertical;
        case FillMethod::Radial90: return DrawList2D::Fill::Radial90;
        case FillMethod::Radial180: return DrawList2D::Fill::Radial180;
        case FillMethod::Radial360: return DrawList2D::Fill::Radial360;
    }
    // Reached just for a value outside the enum, as each method has its case above.
    return DrawList2D::Fill::Whole;
}

// An anchor is split into two independent parts: UpperRight gives Right here and Top in VAlignOf.
DrawList2D::Align AlignOf(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft: case TextAnchor::MiddleLeft: case TextAnchor::LowerLeft: return DrawList2D::Align::Left;
        case TextAnchor::UpperRight: case TextAnchor::MiddleRight: case TextAnchor::LowerRight: return DrawList2D::Align::Right;
        default: return DrawList2D::Align::Center;
    }
}

DrawList2D::VAlign VAlignOf(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft: case TextAnchor::UpperCenter: case TextAnchor::UpperRight: return DrawList2D::VAlign::Top;
        case TextAnchor::LowerLeft: case TextAnchor::LowerCenter: case TextAnchor::LowerRight: return DrawList2D::VAlign::Bottom;
        default: return DrawList2D::VAlign::Middle;
    }
}

}  // namespace

void UiDrawList::Build(DrawList2D& out) { Build(out, Screen::width(), Screen::height()); }

void UiDrawList::Build(DrawList2D& out, int width, int height) {
    // At least 1 each way, so a window of zero height does not make the aspect ratio divide by
    // zero.
    windowWidth = std::max(1, width), windowHeight = std::max(1, height);
    // A 540 x 960 window on a 1080 x 1920 screen gives 0.5 for both. The axes scale separately, so
    // a window of another shape stretches the layout instead of leaving bars.
    scaleX = static_cast<float>(windowWidth) / static_cast<float>(Screen::width());
    scaleY = static_cast<float>(windowHeight) / static_cast<float>(Screen::height());
    screenHeight = static_cast<float>(Screen::height());

    // Refilled on every build, so no pointer gathered by an earlier one is drawn.
    canvases.clear();
    worldTexts.clear();
    for (const UiElement* e : UiElement::ShownElements()) {
        if (const auto* canvas = dynamic_cast<const Canvas*>(e)) {
            // A canvas inside another is drawn with it.
            const Transform* up = canvas->transform().parent();
            if (!up || !up->gameObject().GetComponentInParent<Canvas>()) canvases.push_back(canvas);
        } else if (const auto* text = dynamic_cast<const Text*>(e); text && !text->gameObject().GetComponentInParent<Canvas>()) {
            worldTexts.push_back(text);
        }
    }
    // Few canvases: an insertion sort keeps those of one order in the order they were shown.
    for (std::size_t i = 1; i < canvases.size(); ++i)
        for (std::size_t j = i; j > 0 && canvases[j - 1]->sortingOrder() > canvases[j]->sortingOrder(); --j)
            std::swap(canvases[j - 1], canvases[j]);

    // World labels lie in the scene, under every canvas.
    for (const Text* text : worldTexts) AddWorldText(out, *text);
    for (const Canvas* canvas : canvases) AddObject(out, canvas->gameObject());
}

void UiDrawList::AddObject(DrawList2D& out, const Object& object) {
    // An inactive object ends its whole branch, while one whose image or text is merely not shown
    // still has its children visited.
    if (!object.activeInHierarchy()) return;
    const Image* image = object.GetComponent<Image>();
    const Text* text = object.GetComponent<Text>();
    if ((image && image->shown()) || (text && text->shown() && !text->text().empty())) {
        const Rect r = (image && image->shown() ? static_cast<const UiElement*>(image) : text)->ScreenRect();
        // Screen rectangles count y upwards and the draw list downwards, so the top edge becomes
        // y: with a height of 1920 and a scale of 0.5, a rectangle from 100 to 300 starts at (1920
        // - 300) * 0.5 = 810.
        const float x = r.x * scaleX, y = (screenHeight - r.yMax()) * scaleY;
        const float w = r.width * scaleX, h = r.height * scaleY;
        if (image && image->shown()) {
            Color color = image->color();
            // The tint reaches the image on the button's own object and not its text or children.
            // Being disabled is checked first, so such a button does not look pressed under a
            // finger.
            if (const Button* button = object.GetComponent<Button>(); button && button->shown()) {
                if (!button->interactable()) color = Times(color, DISABLED_TINT);
                else if (EventSystem::IsPressed(*button)) color = Times(color, PRESSED_TINT);
            }
            out.AddImage(x, y, w, h, color, FillOf(*image), image->fillAmount());
        }
        // Added after the image, so a label on the same object lies over it.
        if (text && text->shown() && !text->text().empty())
            out.AddText(text->text(), x, y, w, h, static_cast<float>(text->fontSize()) * scaleY, text->color(),
                        AlignOf(text->alignment()), VAlignOf(text->alignment()));
    }
    for (const Transform* child : object.transform().Children()) AddObject(out, child->gameObject());
}

// Projects the label's position to a window point. The font size follows the window's scale and
// not the distance, so far labels are as large as near ones.
void UiDrawList::AddWorldText(DrawList2D& out, const Text& text) {
    const Camera* camera = Camera::main();
    if (!camera || text.text().empty()) return;
    const float aspect = static_cast<float>(windowWidth) / static_cast<float>(windowHeight);
    const Vector4 clip = camera->ProjectionMatrix(aspect) * camera->ViewMatrix() * Vector4(text.transform().position(), 1);
    if (clip.w <= 0) return;  // behind the camera
    // Dividing by w gives -1 to 1 across the view, with y up. In a 1000 x 800 window, 0.5 on both
    // axes lands at x = 750 and, with y flipped, y = 200.
    const float px = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(windowWidth);
    const float py = (0.5f - clip.y / clip.w * 0.5f) * static_cast<float>(windowHeight);
    const float size = static_cast<float>(text.fontSize()) * scaleY;
    // A box a window wide and two lines high round the point, so the label centres on it.
    const float w = static_cast<float>(windowWidth), h = size * 2;
    out.AddText(text.text(), px - w * 0.5f, py - h * 0.5f, w, h, size, text.color(), DrawList2D::Align::Center,
                DrawList2D::VAlign::Middle);
}

}  // namespace host
