#pragma once
// Lines, trails and particle bursts as coloured triangles in world space, rebuilt each frame
// into vectors that keep their capacity. Kept apart from the GL calls so the shapes can be
// checked without a window.

#include <cstdint>
#include <vector>

#include "host/math/Math.h"

namespace host {
class LineRenderer;
class TrailRenderer;
class ParticleSystem;
class Renderer;
}  // namespace host

namespace host::gl {

// The colour of a renderer's first material; white when it lists none.
Color MaterialColor(const Renderer& renderer);

struct EffectVertex {
    Vector3 position;
    Color color;
    // Where the vertex lies on its sprite: (0, 0) is solid, and the shade fades out towards a
    // distance of 1, so a particle's corners at (+-1, +-1) make a round spot.
    Vector2 shape{0, 0};
};

// What the effects are turned towards.
struct EffectView {
    Vector3 cameraPosition{0, 0, 0};
    Vector3 cameraRight{1, 0, 0};
    Vector3 cameraUp{0, 1, 0};
};

class EffectGeometry {
public:
    void Clear() { vertices.clear(); }
    const std::vector<EffectVertex>& Vertices() const { return vertices; }

    // A ribbon through the line's points, its width and colour following the line's width and
    // gradient along its length, facing the camera or lying across its object's z axis.
    void AddLine(const LineRenderer& line, const EffectView& view);
    // A camera-facing ribbon from the object (newest, the gradient's start) back to the oldest point.
    void AddTrail(const TrailRenderer& trail, const EffectView& view);
    // Each living particle of each burst, as a round spot flying out from the effect's origin,
    // slowing, shrinking and fading over its life.
    void AddParticles(const ParticleSystem& particles, const EffectView& view);

    // Where particle `index` of a burst born at `born` is, `age` seconds after its birth; the
    // direction and speed are fixed by the burst and the index, so a burst holds its shape.
    static Vector3 ParticleOffset(double born, int index, float age, float startSpeed);

private:
    struct RibbonPoint {
        Vector3 position;
        float halfWidth = 0;
        Color color;
    };
    // Triangles through `points`: facing the camera, or across `normal` when it is not zero.
    void Ribbon(const EffectView& view, const Vector3& normal, bool loop);
    Vector3 Side(const EffectView& view, const Vector3& normal, const Vector3& at, const Vector3& tangent) const;

    std::vector<RibbonPoint> points;  // the ribbon being built
    std::vector<float> along;         // each point's share of the ribbon's length
    std::vector<EffectVertex> vertices;
};

}  // namespace host::gl
