#pragma once
// An on-screen image: a sprite by name, a colour and, for filled images, the part shown
// (fillAmount, kept within 0..1). A pointer over an image is over a control unless its
// raycastTarget is cleared.

#include <string>

#include "host/ui/Graphic.h"

namespace host {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image final : public Graphic {
    HOST_COMPONENT(Image)
public:
    Image() : Graphic(true) {}

    const std::string& sprite() const { return spriteName; }
    void SetSprite(std::string name) { spriteName = std::move(name); }
    ImageType type() const { return imageType; }
    void SetType(ImageType value) { imageType = value; }
    FillMethod fillMethod() const { return method; }
    void SetFillMethod(FillMethod value) { method = value; }
    // Within [0, 1] whatever was set or loaded.
    float fillAmount() const;
    void SetFillAmount(float value);

    void Fields(FieldVisitor& v) override;

private:
    std::string spriteName;
    ImageType imageType = ImageType::Simple;
    FillMethod method = FillMethod::Horizontal;
    float fill = 1;
};

}  // namespace host

HOST_ENUM_NAMES(host::ImageType, "Simple", "Sliced", "Tiled", "Filled");
HOST_ENUM_NAMES(host::FillMethod, "Horizontal", "Vertical", "Radial90", "Radial180", "Radial360");
