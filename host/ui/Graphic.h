#pragma once
// What text and images share: a colour, and whether a pointer over them is over a control.

#include "host/ui/UiElement.h"

namespace host {

class Graphic : public UiElement {
public:
    const Color& color() const { return tint; }
    void SetColor(const Color& value) { tint = value; }
    bool raycastTarget() const { return hitTarget; }
    void SetRaycastTarget(bool value) { hitTarget = value; }

    bool IsRaycastTarget() const override { return hitTarget; }
    void Fields(FieldVisitor& v) override {
        v("color", tint);
        v("raycastTarget", hitTarget);
    }

protected:
    explicit Graphic(bool raycastTargetByDefault, Color colorByDefault = {})
        : tint(colorByDefault), hitTarget(raycastTargetByDefault) {}

private:
    Color tint;
    bool hitTarget;
};

}  // namespace host
