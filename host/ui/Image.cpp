#include "host/ui/Image.h"

#include "host/core/ComponentRegistry.h"

namespace host {

HOST_REGISTER_COMPONENT(Image);

namespace {
// Not a number shows nothing rather than spreading into the renderer.
float ClampFill(float v) { return v >= 0 ? (v > 1 ? 1 : v) : 0; }
}  // namespace

// Content writes the field directly, so the bound holds on reading as well.
float Image::fillAmount() const { return ClampFill(fill); }
void Image::SetFillAmount(float value) { fill = ClampFill(value); }

void Image::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v("sprite", spriteName);
    v("imageType", imageType);  // "type" names the component in content
    v("fillMethod", method);
    v("fillAmount", fill);
}

}  // namespace host
