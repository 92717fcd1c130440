/*
 * Turns lines, trails and particle effects into coloured triangles in world space, appended to
 * `vertices`. Lines and trails load the scratch `points`, spread them over [0, 1] by distance, set
 * width and colour from that share, and then go through Ribbon(). Particles become quads facing
 * the camera, placed by a pure function of birth time, index and age, so no state is kept for them
 * between frames.
 */
#include "host/render/gl/EffectGeometry.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include <glm/geometric.hpp>

#include "host/core/Object.h"
#include "host/render/LineRenderer.h"
#include "host/render/ParticleSystem.h"
#include "host/render/Renderer.h"
#include "host/render/TrailRenderer.h"

namespace host::gl {

namespace {

constexpr float TINY = 1e-12f;
// Neighbouring segments bent less than this (cosine) share their edge; sharper corners, like an
// aim line reflected by a mirror, keep each segment square so the ribbon never pinches.
constexpr float SMOOTH_JOINT = 0.3f;
constexpr float PARTICLE_DRAG = 2.5f;   // per second: bursts spread fast, then hang
constexpr float PARTICLE_GRAVITY = 1.5f;

Color Times(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Scrambles the bits so that neighbouring seeds give unrelated results; the same input always
// gives the same output.
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}
// Keeps the top 24 bits, which a float holds exactly, so the result stays in [0, 1) and never
// rounds up to 1.
float Unit(std::uint64_t bits) { return static_cast<float>(bits >> 40) / static_cast<float>(1ull << 24); }

// The length of each point from the first, then each point's share of the whole in [0, 1].
template <class Points> void SpreadAlong(Points& points, std::vector<float>& t) {
    t.resize(points.size());
    float total = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0) total += glm::distance(points[i - 1].position, points[i].position);
        t[i] = total;
    }
    const float last = static_cast<float>(points.size() - 1);
    // Points at distances 0, 1 and 4 get 0, 0.25 and 1. When all coincide, the index is used
    // instead: three points get 0, 0.5 and 1.
    for (std::size_t i = 0; i < points.size(); ++i) t[i] = total > 0 ? t[i] / total : (last > 0 ? i / last : 0);
}

}  // namespace

// Reads the shared list rather than material(), which would make a copy just for drawing.
Color MaterialColor(const Renderer& renderer) {
    const auto& list = renderer.sharedMaterials();
    return !list.empty() && list.front() ? list.front()->color : Color{};
}

// Unit vector across the ribbon at a point. A zero normal means facing the camera. A tangent
// parallel to the facing direction gives no usable cross product, so camera up and then camera
// right stand in, and normalize() never gets a zero vector.
Vector3 EffectGeometry::Side(const EffectView& view, const Vector3& normal, const Vector3& at,
                             const Vector3& tangent) const {
    const bool flat = glm::dot(normal, normal) > TINY;
    Vector3 side = glm::cross(tangent, flat ? normal : view.cameraPosition - at);
    if (glm::dot(side, side) < TINY) side = glm::cross(tangent, view.cameraUp);
    if (glm::dot(side, side) < TINY) side = view.cameraRight;
    return glm::normalize(side);
}

void EffectGeometry::Ribbon(const EffectView& view, const Vector3& normal, bool loop) {
    const std::size_t n = points.size();
    auto direction = [&](std::size_t k) -> Vector3 {  // of the segment from point k, zero if none
        if (k + 1 >= n) return {0, 0, 0};
        const Vector3 d = points[k + 1].position - points[k].position;
        return glm::dot(d, d) > TINY ? glm::normalize(d) : Vector3{0, 0, 0};
    };
    // Both segments at a smooth corner compute the same sum, so their edges meet. At a right angle
    // the dot product is 0, below SMOOTH_JOINT, and each keeps its own direction.
    auto joint = [&](const Vector3& own, const Vector3& other) {
        if (glm::dot(other, other) > 0 && glm::dot(own, other) > SMOOTH_JOINT) return glm::normalize(own + other);
        return own;
    };
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const Vector3 d = direction(i);
        // Coincident points have no direction to build a side from, so the segment is left out.
        if (glm::dot(d, d) == 0) continue;
        Vector3 before = i > 0 ? direction(i - 1) : Vector3{0, 0, 0};
        Vector3 after = direction(i + 1);
        // A loop repeats its first point at the end, so the closing segment starts at n - 2 and is
        // the neighbour of segment 0.
        if (loop && i == 0) before = direction(n - 2);
        if (loop && i + 2 == n) after = direction(0);
        const RibbonPoint& a = points[i];
        const RibbonPoint& b = points[i + 1];
        const Vector3 sa = Side(view, normal, a.position, joint(d, before)) * a.halfWidth;
        const Vector3 sb = Side(view, normal, b.position, joint(d, after)) * b.halfWidth;
        vertices.push_back({a.position - sa, a.color});
        vertices.push_back({a.position + sa, a.color});
        vertices.push_back({b.position + sb, b.color});
        vertices.push_back({a.position - sa, a.color});
        vertices.push_back({b.position + sb, b.color});
        vertices.push_back({b.position - sb, b.color});
    }
}

void EffectGeometry::AddLine(const LineRenderer& line, const EffectView& view) {
    const int n = line.positionCount();
    if (n < 2) return;
    points.clear();
    for (int i = 0; i < n; ++i) points.push_back({line.WorldPosition(i)});
    // Added before SpreadAlong(), so the closing segment counts towards the length.
    if (line.loop) points.push_back(points.front());
    SpreadAlong(points, along);
    const Color tint = MaterialColor(line);
    for (std::size_t i = 0; i < points.size(); ++i) {
        points[i].halfWidth = 0.5f * line.WidthAt(along[i]);
        points[i].color = Times(line.colorGradient.Evaluate(along[i]), tint);
    }
    const Vector3 normal = line.alignment == LineAlignment::TransformZ ? line.transform().forward() : Vector3{0, 0, 0};
    Ribbon(view, normal, line.loop);
}

void EffectGeometry::AddTrail(const TrailRenderer& trail, const EffectView& view) {
    const auto& recorded = trail.Points();
    points.clear();
    const Vector3 head = trail.transform().position();
    // The trail starts at the object itself, closing the gap to the last recorded point; the
    // threshold avoids a segment of almost no length.
    if (recorded.empty() || glm::distance(head, recorded.back().position) > 1e-4f) points.push_back({head});
    // Newest to oldest, which puts the start width and colour at the object and the end ones at
    // the tail.
    for (std::size_t i = recorded.size(); i-- > 0;) points.push_back({recorded[i].position});
    if (points.size() < 2) return;
    SpreadAlong(points, along);
    const Color tint = MaterialColor(trail);
    for (std::size_t i = 0; i < points.size(); ++i) {
        points[i].halfWidth = 0.5f * (trail.startWidth + (trail.endWidth - trail.startWidth) * along[i]);
        points[i].color = Times(trail.colorGradient.Evaluate(along[i]), tint);
    }
    Ribbon(view, {0, 0, 0}, false);
}

Vector3 EffectGeometry::ParticleOffset(double born, int index, float age, float startSpeed) {
    // Birth time and index alone fix the seed, so a particle keeps its path from frame to frame
    // and bursts born at different times differ.
    const std::uint64_t seed = Mix(std::bit_cast<std::uint64_t>(born) ^ Mix(static_cast<std::uint64_t>(index)));
    const float z = 2 * Unit(seed) - 1;
    const float angle = 6.2831853f * Unit(Mix(seed));
    const float speed = startSpeed * (0.45f + 0.55f * Unit(Mix(seed + 1)));
    // Uniform z with a uniform angle spreads directions evenly over the sphere; max() guards the
    // root against rounding below zero.
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    const Vector3 direction{r * std::cos(angle), r * std::sin(angle), z};
    // Levels off at speed / PARTICLE_DRAG: a particle of speed 5 gets 1.84 away after one second
    // and never beyond 2, before the fall is subtracted.
    const float travelled = speed * (1 - std::exp(-PARTICLE_DRAG * age)) / PARTICLE_DRAG;
    return direction * travelled - Vector3{0, PARTICLE_GRAVITY * age * age, 0};
}

void EffectGeometry::AddParticles(const ParticleSystem& effect, const EffectView& view) {
    // The minimum keeps age / life defined when the lifetime is 0.
    const float life = std::max(effect.startLifetime, 1e-3f);
    const int perBurst = std::max(0, effect.burstCount);
    // Shared by all bursts, oldest first, so the newest lose particles when the cap is reached.
    int budget = std::max(0, effect.maxParticles);
    const Vector3 origin = effect.transform().position();
    const Color base = Times(effect.startColor, MaterialColor(effect));
    for (double born : effect.BurstTimes()) {
        const float age = static_cast<float>(effect.Clock() - born);
        if (age < 0 || age >= life) continue;
        const float f = age / life;
        for (int k = 0; k < perBurst && budget > 0; ++k, --budget) {
            const Vector3 at = origin + ParticleOffset(born, k, age, effect.startSpeed);
            const float variety = 0.6f + 0.4f * Unit(Mix(static_cast<std::uint64_t>(k) * 7919u + 3));
            // At half its life a particle has 65% of its starting size and, by the next line, 75%
            // of its alpha.
            const float half = 0.5f * effect.startSize * variety * (1 - 0.7f * f);
            const Color c{base.r, base.g, base.b, base.a * (1 - f * f)};
            const Vector3 r = view.cameraRight * half, u = view.cameraUp * half;
            // The last pair runs from -1 to 1 across the quad, giving each corner its place
            // relative to the centre.
            const EffectVertex v00{at - r - u, c, {-1, -1}}, v10{at + r - u, c, {1, -1}};
            const EffectVertex v11{at + r + u, c, {1, 1}}, v01{at - r + u, c, {-1, 1}};
            vertices.insert(vertices.end(), {v00, v10, v11, v00, v11, v01});
        }
        if (budget == 0) break;
    }
}

}  // namespace host::gl
