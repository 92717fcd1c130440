#pragma once
// The base of every on-screen control component (layout rectangle, canvas, text, image, button).
//
// An object with such components is shown while it is active and one of them is enabled. When
// it is shown or hidden a `ui` trace record says so ({"op": "show"|"hide", "object": path}),
// once per panel: showing or hiding a panel reports the panel, not each control inside it.
// Controls inside that are shown or hidden on their own later report themselves.

#include <vector>

#include "host/core/Component.h"
#include "host/ui/Rect.h"

namespace host {

class UiElement : public Component {
public:
    ~UiElement() override;

    void OnEnable() final;
    void OnDisable() final;

    // Whether the object is on screen by this component (active and enabled).
    bool shown() const { return isShown; }
    // Whether a pointer inside this element's rectangle is over a control.
    virtual bool IsRaycastTarget() const { return false; }
    // The element's rectangle on the screen, in pixels.
    Rect ScreenRect() const;

    // Every element shown at present, in the order they were shown.
    static const std::vector<UiElement*>& ShownElements();

private:
    bool isShown = false;
};

}  // namespace host
