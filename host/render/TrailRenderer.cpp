/*
 * Records an object's recent positions with their birth times, and drops them by age. Expiry runs
 * before recording and goes on while emission is off, so a trail still fades out.
 */
#include "host/render/TrailRenderer.h"

#include <algorithm>

#include "host/core/ComponentRegistry.h"
#include "host/core/Host.h"

namespace host {

HOST_REGISTER_COMPONENT(TrailRenderer);

void TrailRenderer::Fields(FieldVisitor& v) {
    v("time", time);
    v("emitting", emitting);
    v("minVertexDistance", minVertexDistance);
    v("startWidth", startWidth);
    v("endWidth", endWidth);
    v("colorGradient", colorGradient);
    MaterialFields(v);
}

void TrailRenderer::Clear() { points.clear(); }

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3{0};
    return points[static_cast<std::size_t>(index)].position;
}

void TrailRenderer::LateUpdate() {
    const double now = host().Clocks().time;
    // Relies on oldest-first order: all before the first young point goes. With time 5 at now 12,
    // a point born at 7 is dropped and one born at 7.5 stays.
    const auto expired = std::find_if(points.begin(), points.end(), [&](const Point& p) { return now - p.born < time; });
    points.erase(points.begin(), expired);
    if (!emitting) return;
    const Vector3 here = transform().position();
    // The empty test must come first, as back() needs a point.
    if (points.empty() || glm::distance(points.back().position, here) >= minVertexDistance)
        points.push_back(Point{here, now});
}

}  // namespace host
