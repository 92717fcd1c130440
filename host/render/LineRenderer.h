#pragma once
// A polyline through points, coloured along its length by a gradient. Points are in world space
// unless `useWorldSpace` is off, in which case they are in the object's space.
// Setting points, count and colours never allocates once the line has had that many points.

#include <span>
#include <vector>

#include "host/render/Gradient.h"
#include "host/render/Renderer.h"

namespace host {

// View: the line turns its width towards the camera. TransformZ: it lies flat, facing along its
// object's z axis.
enum class LineAlignment { View, TransformZ };

class LineRenderer : public Renderer {
    HOST_COMPONENT(LineRenderer)
public:
    Gradient colorGradient;
    LineAlignment alignment = LineAlignment::View;
    float startWidth = 1;
    float endWidth = 1;
    float widthMultiplier = 1;
    bool useWorldSpace = true;
    bool loop = false;

    int positionCount() const { return static_cast<int>(positions.size()); }
    // New points start at the origin; points beyond the new count are dropped.
    void SetPositionCount(int count);
    // An index outside [0, positionCount) is reported in the log and ignored.
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    // Sets the first min(points, positionCount) points; the count does not change.
    void SetPositions(std::span<const Vector3> points);
    const std::vector<Vector3>& GetPositions() const { return positions; }
    // A point in world space, whichever space the line keeps them in.
    Vector3 WorldPosition(int index) const;

    Color startColor() const { return colorGradient.Evaluate(0); }
    Color endColor() const { return colorGradient.Evaluate(1); }
    // Both make the gradient a plain blend from the start colour to the end colour.
    void SetStartColor(const Color& c);
    void SetEndColor(const Color& c);
    // Width at a point along the line, t in [0, 1].
    float WidthAt(float t) const;

    RendererKind Kind() const override { return RendererKind::Line; }
    void Fields(FieldVisitor& v) override;

private:
    void SetTwoColors(const Color& start, const Color& end);
    std::vector<Vector3> positions;
};

}  // namespace host

HOST_ENUM_NAMES(host::LineAlignment, "View", "TransformZ");
