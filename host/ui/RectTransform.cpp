/*
 * Resolves layout rectangles by recursion: RectOf first gets the parent's rectangle, up to a
 * Canvas or the top, where the whole screen is the answer, and Layout then applies the anchors.
 * Nothing is cached, so a changed ancestor or screen size shows in the next call.
 */
#include "host/ui/RectTransform.h"

#include "host/core/ComponentRegistry.h"
#include "host/core/Object.h"
#include "host/ui/Canvas.h"
#include "host/ui/Screen.h"

namespace host {

HOST_REGISTER_COMPONENT(RectTransform);

namespace {
Rect WholeScreen() { return Rect{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

Rect ParentRect(const Object& o) {
    const Transform* p = o.transform().parent();
    return p ? RectTransform::RectOf(p->gameObject()) : WholeScreen();
}
}  // namespace

// Parent (0, 0, 200, 100), anchors and pivot at 0.5, position (10, 0), delta (100, 40): both
// anchors fall on (100, 50), the pivot on (110, 50), the corner on (60, 30).
Rect RectTransform::Layout(const Rect& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                           Vector2 anchoredPosition, Vector2 sizeDelta) {
    const Vector2 lo = parent.min() + anchorMin * parent.size();
    const Vector2 hi = parent.min() + anchorMax * parent.size();
    const Vector2 size = (hi - lo) + sizeDelta;
    // The pivot sits at the anchors' reference point, moved by the anchored position.
    const Vector2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition;
    const Vector2 corner = pivotAt - size * pivot;
    return Rect{corner.x, corner.y, size.x, size.y};
}

Rect RectTransform::RectOf(const Object& object) {
    // Tested first, so a Canvas wins over a RectTransform on the same object.
    if (object.GetComponent<Canvas>()) return WholeScreen();
    if (const auto* rt = object.GetComponent<RectTransform>())
        return Layout(ParentRect(object), rt->minAnchor, rt->maxAnchor, rt->pivotPoint, rt->position, rt->delta);
    return ParentRect(object);
}

Rect RectTransform::rect() const {
    const Rect r = ScreenRect();
    // A 100 x 40 rectangle with its pivot at 0.5 gives (-50, -20, 100, 40).
    return Rect{-r.width * pivotPoint.x, -r.height * pivotPoint.y, r.width, r.height};
}

void RectTransform::Fields(FieldVisitor& v) {
    v("anchorMin", minAnchor);
    v("anchorMax", maxAnchor);
    v("pivot", pivotPoint);
    v("anchoredPosition", position);
    v("sizeDelta", delta);
}

}  // namespace host
