#pragma once
// A layout rectangle. Its anchors are fractions of the parent's rectangle (the nearest ancestor
// with a layout rectangle, or the screen under a Canvas or at the top); the anchored position
// moves its pivot from the anchors' reference point and the size delta is what it adds to the
// anchors' span. Anchors (0,0)-(1,1) with a zero size delta fill the parent.
//
// Rectangles are in screen pixels and ignore the Transform's rotation and scale.

#include "host/ui/UiElement.h"

namespace host {

class RectTransform final : public UiElement {
    HOST_COMPONENT(RectTransform)
public:
    const Vector2& anchorMin() const { return minAnchor; }
    const Vector2& anchorMax() const { return maxAnchor; }
    const Vector2& pivot() const { return pivotPoint; }
    const Vector2& anchoredPosition() const { return position; }
    const Vector2& sizeDelta() const { return delta; }
    void SetAnchorMin(const Vector2& v) { minAnchor = v; }
    void SetAnchorMax(const Vector2& v) { maxAnchor = v; }
    void SetPivot(const Vector2& v) { pivotPoint = v; }
    void SetAnchoredPosition(const Vector2& v) { position = v; }
    void SetSizeDelta(const Vector2& v) { delta = v; }

    // ScreenRect() (from UiElement) is the rectangle in screen pixels.
    // The rectangle relative to the pivot (x and y are the offsets of its bottom-left corner).
    Rect rect() const;

    // The layout rectangle of an object: its RectTransform's, the screen for a Canvas, else its
    // parent's (an object without a layout rectangle covers its parent's), else the screen.
    static Rect RectOf(const Object& object);
    // The rectangle from a parent's, for the given layout values.
    static Rect Layout(const Rect& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                       Vector2 anchoredPosition, Vector2 sizeDelta);

    void Fields(FieldVisitor& v) override;

private:
    Vector2 minAnchor{0.5f, 0.5f};
    Vector2 maxAnchor{0.5f, 0.5f};
    Vector2 pivotPoint{0.5f, 0.5f};
    Vector2 position{0, 0};
    Vector2 delta{100, 100};
};

}  // namespace host
