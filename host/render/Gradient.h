#pragma once
// A colour gradient: colour keys and alpha keys over [0, 1], blended linearly or held (Fixed).
// A gradient with no keys reads white. Content:
//
//     {"colorKeys": [{"color": [1, 0, 0, 1], "time": 0}, {"color": [1, 1, 0, 1], "time": 1}],
//      "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 0, "time": 1}], "mode": "Blend"}

#include <vector>

#include "host/core/Fields.h"

namespace host {

struct GradientColorKey {
    Color color;
    float time = 0;
    void Fields(FieldVisitor& v) { v("color", color); v("time", time); }
    friend bool operator==(const GradientColorKey&, const GradientColorKey&) = default;
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
    void Fields(FieldVisitor& v) { v("alpha", alpha); v("time", time); }
    friend bool operator==(const GradientAlphaKey&, const GradientAlphaKey&) = default;
};

enum class GradientMode { Blend, Fixed };

struct Gradient {
    std::vector<GradientColorKey> colorKeys{{Color{}, 0}, {Color{}, 1}};
    std::vector<GradientAlphaKey> alphaKeys{{1, 0}, {1, 1}};
    GradientMode mode = GradientMode::Blend;

    void Fields(FieldVisitor& v) { v("colorKeys", colorKeys); v("alphaKeys", alphaKeys); v("mode", mode); }

    // Keys need not be sorted; t is clamped to [0, 1].
    Color Evaluate(float t) const;
    // Sets the keys in place (no allocation once the gradient has room for them).
    void SetKeys(const std::vector<GradientColorKey>& colors, const std::vector<GradientAlphaKey>& alphas);
    // From `start` at 0 to `end` at 1, colour and alpha.
    static Gradient TwoColors(const Color& start, const Color& end);

    friend bool operator==(const Gradient&, const Gradient&) = default;
};

}  // namespace host

HOST_ENUM_NAMES(host::GradientMode, "Blend", "Fixed");
