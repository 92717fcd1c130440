/*
 * Stores a line's points and answers what drawing needs along it: world positions, widths and
 * colours. The point count is set first, and writing points never changes it. Colour setters go
 * through one helper that rebuilds the gradient as two keys, reading the kept end before
 * overwriting it.
 */
#include "host/render/LineRenderer.h"

#include <algorithm>

#include "host/core/ComponentRegistry.h"
#include "host/core/Log.h"
#include "host/core/Object.h"

namespace host {

HOST_REGISTER_COMPONENT(LineRenderer);

void LineRenderer::Fields(FieldVisitor& v) {
    v("positions", positions);
    v("colorGradient", colorGradient);
    v("alignment", alignment);
    v("startWidth", startWidth);
    v("endWidth", endWidth);
    v("widthMultiplier", widthMultiplier);
    v("useWorldSpace", useWorldSpace);
    v("loop", loop);
    MaterialFields(v);
}

void LineRenderer::SetPositionCount(int count) { positions.resize(static_cast<std::size_t>(std::max(0, count))); }

void LineRenderer::SetPosition(int index, const Vector3& position) {
    // Reading a bad index gives the origin silently, while writing one is logged, so a wrong index
    // shows up on the write side.
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer on " + gameObject().Path() + ": SetPosition index " + std::to_string(index) +
                   " is out of bounds (positionCount " + std::to_string(positionCount()) + ")");
        return;
    }
    positions[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3{0};
    return positions[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPositions(std::span<const Vector3> points) {
    // With 3 slots, 5 points write the first 3, and 2 points leave the third as it was.
    const std::size_t n = std::min(points.size(), positions.size());
    std::copy_n(points.begin(), n, positions.begin());
}

Vector3 LineRenderer::WorldPosition(int index) const {
    const Vector3 p = GetPosition(index);
    return useWorldSpace ? p : transform().TransformPoint(p);
}

void LineRenderer::SetTwoColors(const Color& start, const Color& end) {
    // In place, so a line recoloured every frame does not allocate.
    colorGradient.colorKeys.resize(2);
    colorGradient.alphaKeys.resize(2);
    colorGradient.colorKeys[0] = {start, 0};
    colorGradient.colorKeys[1] = {end, 1};
    colorGradient.alphaKeys[0] = {start.a, 0};
    colorGradient.alphaKeys[1] = {end.a, 1};
    colorGradient.mode = GradientMode::Blend;
}

// endColor() returns a value sampled from the old gradient before SetTwoColors() rewrites the
// keys; keys in between are lost.
void LineRenderer::SetStartColor(const Color& c) { SetTwoColors(c, endColor()); }
void LineRenderer::SetEndColor(const Color& c) { SetTwoColors(startColor(), c); }

float LineRenderer::WidthAt(float t) const {
    // Widths 1 to 3 with multiplier 2 give (1 + 2 * 0.25) * 2 = 3 at t = 0.25.
    return (startWidth + (endWidth - startWidth) * std::clamp(t, 0.0f, 1.0f)) * widthMultiplier;
}

}  // namespace host
