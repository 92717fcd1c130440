// Lines, trails and bursts as triangles, checked without a window: colours and widths along a
// line, the two alignments, sharp bends, a trail from its object back, and particles that live,
// fade and die with their bursts.

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "host/core/Host.h"
#include "host/core/Object.h"
#include "host/render/LineRenderer.h"
#include "host/render/ParticleSystem.h"
#include "host/render/TrailRenderer.h"
#include "host/render/gl/EffectGeometry.h"

namespace host::gl {
namespace {

constexpr Color RED{1, 0, 0, 1};
constexpr Color BLUE{0, 0, 1, 1};

// Compares every channel, alpha included, since blended gradient colours need not match to the
// last bit.
bool Same(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f &&
           std::abs(a.a - b.a) < 1e-4f;
}

class EffectGeometryTest : public ::testing::Test {
protected:
    // Gives back a component that lives in the host, so a test can still change widths and
    // alignment before adding it to the geometry. The red to blue gradient makes a position along
    // the line readable from its colour.
    LineRenderer& Line(std::vector<Vector3> points) {
        auto& line = h.CreateObject("Line").AddComponent<LineRenderer>();
        line.SetPositionCount(static_cast<int>(points.size()));
        line.SetPositions(points);
        line.colorGradient = Gradient::TwoColors(RED, BLUE);
        return line;
    }

    Host h;
    EffectGeometry geometry;
    // Looking down from above.
    EffectView above{{0, 10, 0}, {1, 0, 0}, {0, 0, 1}};
};

// Each segment is six vertices. Its first edge is vertices 0 and 1 and its far edge is 2 and 5, so
// in the second segment the far edge is 6 + 2 = 8 and 6 + 5 = 11. The other tests here index by
// the same layout, so a change in vertex order breaks them together.
TEST_F(EffectGeometryTest, ALineRunsFromItsStartToItsEndColourAndWidth) {
    auto& line = Line({{0, 0, 0}, {4, 0, 0}, {8, 0, 0}});
    line.startWidth = 2;
    line.endWidth = 0.5f;
    geometry.AddLine(line, above);
    const auto& v = geometry.Vertices();
    ASSERT_EQ(v.size(), 12u) << "two segments of two triangles";
    EXPECT_TRUE(Same(v.front().color, RED));
    EXPECT_TRUE(Same(v.back().color, BLUE));
    EXPECT_NEAR(glm::distance(v[0].position, v[1].position), 2, 1e-4f) << "start width";
    EXPECT_NEAR(glm::distance(v[8].position, v[11].position), 0.5f, 1e-4f) << "end width";
    const Color middle = v[2].color;  // the end of the first segment, half way along
    EXPECT_NEAR(middle.r, 0.5f, 1e-3f);
    EXPECT_NEAR(middle.b, 0.5f, 1e-3f);
}

struct AlignmentCase {
    const char* name;
    LineAlignment alignment;
    Vector3 across;  // the axis the width spreads along
};

// The sign of the spread depends on which side's vertex comes first, so the test takes the
// absolute value of the dot product: 1 means parallel to the expected axis either way.
class LineAlignments : public EffectGeometryTest, public ::testing::WithParamInterface<AlignmentCase> {};

TEST_P(LineAlignments, SpreadTheWidthAcrossTheRightAxis) {
    // A line along x, its object facing +z, seen from above (+y).
    auto& line = Line({{0, 0, 0}, {5, 0, 0}});
    line.alignment = GetParam().alignment;
    geometry.AddLine(line, above);
    const auto& v = geometry.Vertices();
    ASSERT_FALSE(v.empty());
    const Vector3 spread = glm::normalize(v[1].position - v[0].position);
    EXPECT_NEAR(std::abs(glm::dot(spread, GetParam().across)), 1, 1e-4f);
}

// With View the width is square to both the line (x) and the direction to the camera (y), which
// leaves z. With TransformZ it is square to the line and to the object's z, which leaves y.
INSTANTIATE_TEST_SUITE_P(Cases, LineAlignments,
                         ::testing::Values(AlignmentCase{"ViewFacesTheCamera", LineAlignment::View, {0, 0, 1}},
                                           AlignmentCase{"TransformZLiesFlat", LineAlignment::TransformZ, {0, 1, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// At a near reversal the two directions almost cancel, so a join built from their sum could shoot
// off to a huge width or divide by nearly zero. The 0.001 keeps the second segment just short of
// an exact reversal. Four points give three segments, 18 vertices, and both edges of each are
// measured.
TEST_F(EffectGeometryTest, ALineBouncedStraightBackKeepsItsWidth) {
    // A mirror sends the aim line back the way it came, and again at an angle.
    auto& line = Line({{0, 0, 0}, {5, 0, 0}, {0, 0, 0.001f}, {3, 0, 3}});
    line.alignment = LineAlignment::TransformZ;
    line.startWidth = line.endWidth = 0.2f;
    h.Find("Line")->transform().SetEulerAngles({90, 0, 0});  // lying in the xz plane, facing down
    geometry.AddLine(line, above);
    const auto& v = geometry.Vertices();
    ASSERT_EQ(v.size(), 18u);
    for (std::size_t i = 0; i < v.size(); i += 6) {
        for (std::size_t k = 0; k < 6; ++k) EXPECT_TRUE(std::isfinite(v[i + k].position.x) && std::isfinite(v[i + k].position.z));
        EXPECT_NEAR(glm::distance(v[i].position, v[i + 1].position), 0.2f, 1e-3f) << "segment " << i / 6;
        EXPECT_NEAR(glm::distance(v[i + 2].position, v[i + 5].position), 0.2f, 1e-3f) << "segment " << i / 6;
    }
}

// Both lines go into the same geometry with no Clear() between them, so the one check at the end
// covers a single point and no points at all.
TEST_F(EffectGeometryTest, ALineWithFewerThanTwoPointsDrawsNothing) {
    geometry.AddLine(Line({{1, 2, 3}}), above);
    geometry.AddLine(Line({}), above);
    EXPECT_TRUE(geometry.Vertices().empty());
}

TEST_F(EffectGeometryTest, ATrailRunsFromItsObjectBackToItsOldestPoint) {
    Object& spear = h.CreateObject("Spear");
    auto& trail = spear.AddComponent<TrailRenderer>();
    trail.colorGradient = Gradient::TwoColors(RED, BLUE);
    trail.startWidth = 1;
    trail.endWidth = 0;
    // Each position is followed by a step, so the trail has points from x = 0 to x = 4.
    for (int i = 0; i <= 4; ++i) {
        spear.transform().SetPosition({static_cast<float>(i), 0, 0});
        h.Step(1.0 / 60);
    }
    // No step follows this move, so a head at 4.5 can only come from reading the object's position
    // while the trail is being added.
    spear.transform().SetPosition({4.5f, 0, 0});  // moved since the last point
    geometry.AddTrail(trail, above);
    const auto& v = geometry.Vertices();
    ASSERT_FALSE(v.empty());
    const Vector3 head = (v[0].position + v[1].position) * 0.5f;
    EXPECT_NEAR(head.x, 4.5f, 1e-4f) << "starts at the object";
    EXPECT_TRUE(Same(v[0].color, RED));
    EXPECT_NEAR(glm::distance(v[0].position, v[1].position), 1, 1e-4f);
    // The last segment's far edge again: its last vertex and the one three before it. The end
    // width is 0, so both should sit on the oldest point.
    const Vector3 tail = (v[v.size() - 1].position + v[v.size() - 4].position) * 0.5f;
    EXPECT_NEAR(tail.x, 0, 1e-4f) << "ends at the oldest point";
    EXPECT_TRUE(Same(v.back().color, BLUE));
}

class Bursts : public EffectGeometryTest {
protected:
    // The effect is made in the initialiser because it is a reference; the host belongs to the
    // base class and so already exists. Without looping, a burst can run out and leave nothing.
    Bursts() : effect(h.CreateObject("Hit").AddComponent<ParticleSystem>()) {
        effect.loop = false;
        effect.duration = 0.1f;
        effect.startLifetime = 1;
        effect.burstCount = 12;
        effect.startColor = Color{1, 0.5f, 0, 1};
    }
    // Clears first because the geometry gathers what is added to it. Each particle is two
    // triangles, so 12 particles are 72 vertices. Tests also call this just to refresh the
    // vertices they read next.
    std::size_t Particles() {
        geometry.Clear();
        geometry.AddParticles(effect, above);
        return geometry.Vertices().size() / 6;
    }
    ParticleSystem& effect;
};

TEST_F(Bursts, EachLivingParticleIsASpotUntilItsBurstDies) {
    EXPECT_EQ(Particles(), 12u) << "the burst of its start";
    effect.Play();
    EXPECT_EQ(Particles(), 24u);
    // Lowered after 24 particles are already out, so the limit has to hold when they are turned
    // into triangles, not just when a burst begins.
    effect.maxParticles = 20;
    EXPECT_EQ(Particles(), 20u) << "never more than the most it may hold";
    // 70 steps are about 1.17 seconds, past the one second lifetime.
    for (int i = 0; i < 70; ++i) h.Step(1.0 / 60);
    EXPECT_EQ(Particles(), 0u) << "all dead after their lifetime";
}

TEST_F(Bursts, ParticlesFlyOutSlowAndFade) {
    effect.startSpeed = 4;
    Particles();
    const Color young = geometry.Vertices()[0].color;
    const float near = glm::length(EffectGeometry::ParticleOffset(0, 3, 0.1f, 4));
    const float far = glm::length(EffectGeometry::ParticleOffset(0, 3, 0.5f, 4));
    EXPECT_GT(far, near);
    // At constant speed, 0.5 seconds would carry a particle five times as far as 0.1 seconds,
    // making the difference exactly four times the near distance. Anything less means it slowed
    // down.
    EXPECT_LT(far - near, near * 4) << "slowing: four times as long, less than four times as far";
    // The offset has to depend on its arguments alone: a particle whose place changed between two
    // calls would jump about from frame to frame. Changing just the second argument from 3 to 4
    // must send it elsewhere.
    EXPECT_EQ(EffectGeometry::ParticleOffset(0, 3, 0.5f, 4), EffectGeometry::ParticleOffset(0, 3, 0.5f, 4));
    EXPECT_NE(EffectGeometry::ParticleOffset(0, 3, 0.5f, 4), EffectGeometry::ParticleOffset(0, 4, 0.5f, 4));
    // 40 steps are about 0.67 seconds of a one second life: old enough to have faded, but still
    // alive, so there is a first vertex to read.
    for (int i = 0; i < 40; ++i) h.Step(1.0 / 60);
    Particles();
    EXPECT_LT(geometry.Vertices()[0].color.a, young.a);
    EXPECT_EQ(geometry.Vertices()[0].shape, Vector2(-1, -1)) << "round spots";
}

}  // namespace
}  // namespace host::gl
