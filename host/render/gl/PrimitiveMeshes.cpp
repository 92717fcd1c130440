#include "host/render/gl/PrimitiveMeshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

namespace host::gl {

namespace {

constexpr int SEGMENTS = 24;  // around the y axis
constexpr int RINGS = 12;     // pole to pole on a sphere
constexpr float PI = 3.14159265358979f;

// Turns each triangle so that its normal points away from `inside` (the meshes are convex, or a
// union of convex parts sharing the y axis, so the nearest point of the axis is inside).
void Orient(std::vector<Vector3>& t, bool axisInside) {
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vector3 centre = (t[i] + t[i + 1] + t[i + 2]) / 3.0f;
        Vector3 inside{0, 0, 0};
        if (axisInside) inside.y = std::clamp(centre.y, -0.5f, 0.5f);
        if (glm::dot(glm::cross(t[i + 1] - t[i], t[i + 2] - t[i]), centre - inside) < 0) std::swap(t[i + 1], t[i + 2]);
    }
}

void Quad(std::vector<Vector3>& t, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    t.insert(t.end(), {a, b, c, a, c, d});
}

std::vector<Vector3> Cube() {
    std::vector<Vector3> t;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-h, h}) {
            Vector3 c[4];
            for (int k = 0; k < 4; ++k) {
                Vector3 p;
                p[axis] = side;
                p[(axis + 1) % 3] = (k == 1 || k == 2) ? h : -h;
                p[(axis + 2) % 3] = (k >= 2) ? h : -h;
                c[k] = p;
            }
            Quad(t, c[0], c[1], c[2], c[3]);
        }
    Orient(t, false);
    return t;
}

Vector3 Around(float angle, float radius, float y) { return {radius * std::cos(angle), y, radius * std::sin(angle)}; }

// A band of the surface of revolution between two (radius, y) profile points.
void Band(std::vector<Vector3>& t, float r0, float y0, float r1, float y1) {
    for (int s = 0; s < SEGMENTS; ++s) {
        const float a0 = 2 * PI * s / SEGMENTS, a1 = 2 * PI * (s + 1) / SEGMENTS;
        const Vector3 p00 = Around(a0, r0, y0), p01 = Around(a1, r0, y0);
        const Vector3 p10 = Around(a0, r1, y1), p11 = Around(a1, r1, y1);
        if (r0 > 0) t.insert(t.end(), {p00, p01, p11});
        if (r1 > 0) t.insert(t.end(), {p00, p11, p10});
    }
}

// A half sphere of `radius` centred at height `centre`, towards +y (up) or -y.
void Dome(std::vector<Vector3>& t, float radius, float centre, bool up) {
    const int rings = RINGS / 2;
    for (int r = 0; r < rings; ++r) {
        const float b0 = 0.5f * PI * r / rings, b1 = 0.5f * PI * (r + 1) / rings;
        const float dir = up ? 1.0f : -1.0f;
        Band(t, radius * std::cos(b0), centre + dir * radius * std::sin(b0), radius * std::cos(b1),
             centre + dir * radius * std::sin(b1));
    }
}

std::vector<Vector3> Sphere() {
    std::vector<Vector3> t;
    Dome(t, 0.5f, 0, true);
    Dome(t, 0.5f, 0, false);
    Orient(t, false);
    return t;
}

std::vector<Vector3> Capsule() {
    std::vector<Vector3> t;
    Dome(t, 0.5f, 0.5f, true);
    Band(t, 0.5f, -0.5f, 0.5f, 0.5f);
    Dome(t, 0.5f, -0.5f, false);
    Orient(t, true);
    return t;
}

std::vector<Vector3> Cylinder() {
    std::vector<Vector3> t;
    Band(t, 0.5f, -1, 0.5f, 1);
    Band(t, 0.5f, 1, 0, 1);
    Band(t, 0.5f, -1, 0, -1);
    Orient(t, false);
    return t;
}

std::vector<Vector3> FlatQuad() {
    // Facing -z: (b - a) x (c - a) is (0, 0, -1).
    return {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
}

}  // namespace

std::span<const Vector3> PrimitiveTriangles(PrimitiveMesh mesh) {
    static const std::array<std::vector<Vector3>, 5> meshes{Cube(), Sphere(), Capsule(), FlatQuad(), Cylinder()};
    return meshes[static_cast<std::size_t>(mesh)];
}

bool IsClosed(PrimitiveMesh mesh) { return mesh != PrimitiveMesh::Quad; }

}  // namespace host::gl
