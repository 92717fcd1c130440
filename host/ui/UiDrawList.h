#pragma once
// The on-screen controls as a flat 2D list, rebuilt each frame: every shown image and text of
// each canvas (lower sorting orders first), in hierarchy order, parents under their children.
// Layout is in screen pixels (origin bottom left, y up); the list is in window pixels (origin
// top left, y down), scaled when the window is not the size of the screen. A button's own
// image is tinted while a finger holds it down, and greyed while it is not interactable.
// Texts outside any canvas are labels in the world (kill-shot praise): they are drawn centred
// on where the main camera sees their object.
//
//     host::UiDrawList ui;
//     ui.Build(list, 540, 960);  // each frame, after the updates
//
// Nothing is allocated once the controls on screen have been drawn once.

#include <vector>

#include "host/math/Math.h"
#include "host/render/DrawList2D.h"

namespace host {

class Canvas;
class Object;
class Text;

class UiDrawList {
public:
    // Multiplies the colour of a button's image while it is held down.
    static constexpr Color PRESSED_TINT{0.78f, 0.78f, 0.78f, 1};
    // Multiplies it while the button is not interactable.
    static constexpr Color DISABLED_TINT{0.78f, 0.78f, 0.78f, 0.5f};

    // For a window the size of the screen.
    void Build(DrawList2D& out);
    void Build(DrawList2D& out, int windowWidth, int windowHeight);

private:
    void AddObject(DrawList2D& out, const Object& object);
    void AddWorldText(DrawList2D& out, const Text& text);

    float scaleX = 1, scaleY = 1;
    float screenHeight = 0;
    int windowWidth = 0, windowHeight = 0;
    std::vector<const Canvas*> canvases;
    std::vector<const Text*> worldTexts;
};

}  // namespace host
