#pragma once
// A trail left behind a moving object: each frame, after every update, it records where its
// object is (once it has moved `minVertexDistance` from the last point) and forgets points older
// than `time` seconds of game time. Clear() forgets them all, so a jump leaves no streak.

#include <vector>

#include "host/render/Gradient.h"
#include "host/render/Renderer.h"

namespace host {

class TrailRenderer : public Renderer {
    HOST_COMPONENT(TrailRenderer)
public:
    float time = 5;
    bool emitting = true;
    float minVertexDistance = 0.1f;
    float startWidth = 1;
    float endWidth = 1;
    Gradient colorGradient;

    struct Point {
        Vector3 position;
        double born;  // game time
    };

    void Clear();
    int positionCount() const { return static_cast<int>(points.size()); }
    Vector3 GetPosition(int index) const;
    const std::vector<Point>& Points() const { return points; }

    RendererKind Kind() const override { return RendererKind::Trail; }
    void Fields(FieldVisitor& v) override;
    void LateUpdate() override;

private:
    std::vector<Point> points;  // oldest first
};

}  // namespace host
