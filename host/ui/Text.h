#pragma once
// An on-screen text label. A change of its text is a `ui` trace record
// ({"op": "text", "object": path, "text": ...}), so a trace shows what the player read.
// Labels are not controls: a pointer over one is not over a control unless raycastTarget is set.

#include <string>

#include "host/ui/Graphic.h"

namespace host {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class Text final : public Graphic {
    HOST_COMPONENT(Text)
public:
    Text() : Graphic(false, Color{50.0f / 255, 50.0f / 255, 50.0f / 255, 1}) {}

    const std::string& text() const { return value; }
    void SetText(std::string text);
    int fontSize() const { return size; }
    void SetFontSize(int value) { size = value; }
    TextAnchor alignment() const { return anchor; }
    void SetAlignment(TextAnchor value) { anchor = value; }

    void Fields(FieldVisitor& v) override;

private:
    std::string value;
    int size = 14;
    TextAnchor anchor = TextAnchor::UpperLeft;
};

}  // namespace host

HOST_ENUM_NAMES(host::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");
