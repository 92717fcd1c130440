#pragma once
// The root of a screen's controls: its rectangle is the whole screen, whatever its own layout
// says. Canvases with a higher sorting order are drawn over (and take pointers before) lower ones.

#include "host/ui/UiElement.h"

namespace host {

class Canvas final : public UiElement {
    HOST_COMPONENT(Canvas)
public:
    int sortingOrder() const { return order; }
    void SetSortingOrder(int value) { order = value; }

    void Fields(FieldVisitor& v) override { v("sortingOrder", order); }

private:
    int order = 0;
};

}  // namespace host
