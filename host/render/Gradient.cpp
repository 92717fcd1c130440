#include "host/render/Gradient.h"

#include <algorithm>

namespace host {

namespace {

// Value of a key track at t: keys before and after t, blended or held.
template <class Key, class Get>
auto Sample(const std::vector<Key>& keys, float t, GradientMode mode, Get get) -> decltype(get(keys.front())) {
    const Key* before = nullptr;
    const Key* after = nullptr;
    for (const Key& k : keys) {
        if (k.time <= t && (!before || k.time >= before->time)) before = &k;
        if (k.time >= t && (!after || k.time < after->time)) after = &k;
    }
    if (!before) return get(*after);
    if (!after) return get(*before);
    // Fixed: each key's value holds from the key before it up to its own time.
    if (mode == GradientMode::Fixed || after->time <= before->time) return get(*after);
    const float f = (t - before->time) / (after->time - before->time);
    return get(*before) + (get(*after) - get(*before)) * f;
}

}  // namespace

Color Gradient::Evaluate(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    Color out;
    if (!colorKeys.empty()) {
        const Vector3 rgb = Sample(colorKeys, t, mode, [](const GradientColorKey& k) {
            return Vector3{k.color.r, k.color.g, k.color.b};
        });
        out.r = rgb.x; out.g = rgb.y; out.b = rgb.z;
    }
    if (!alphaKeys.empty()) out.a = Sample(alphaKeys, t, mode, [](const GradientAlphaKey& k) { return k.alpha; });
    return out;
}

void Gradient::SetKeys(const std::vector<GradientColorKey>& colors, const std::vector<GradientAlphaKey>& alphas) {
    colorKeys.assign(colors.begin(), colors.end());
    alphaKeys.assign(alphas.begin(), alphas.end());
}

Gradient Gradient::TwoColors(const Color& start, const Color& end) {
    Gradient g;
    g.colorKeys = {{start, 0}, {end, 1}};
    g.alphaKeys = {{start.a, 0}, {end.a, 1}};
    return g;
}

}  // namespace host
