// Lines: point count and positions, the colour gradient and start/end colours, alignment and
// object space, and a line set up from content.

#include <gtest/gtest.h>

#include <array>

#include "host/render/LineRenderer.h"
#include "tests/core/CoreTestSupport.h"

namespace {

using host::Color;
using host::LineAlignment;
using host::LineRenderer;
using host::Vector3;

// Sets up line renderers through their setters or from JSON and reads back points, colours and
// widths. The position count rules the points: it has to be raised before points can be set, and
// setting points does not change it. Start and end colours are the two ends of the colour
// gradient, so a change to one shows in the other. Each test works on a fresh object named "Laser"
// or one built from content.
class LineRendererTest : public coretest::HostTest {
protected:
    LineRendererTest() { Start(); }
    LineRenderer& Line() { return H().CreateObject("Laser").AddComponent<LineRenderer>(); }
};

TEST_F(LineRendererTest, PointsFollowTheCount) {
    auto& line = Line();
    EXPECT_EQ(line.positionCount(), 0);
    line.SetPositionCount(2);
    line.SetPosition(0, {1, 2, 3});
    line.SetPosition(1, {4, 5, 6});
    line.SetPositionCount(4);  // grows: old points kept, new ones at the origin
    EXPECT_EQ(line.GetPosition(0), Vector3(1, 2, 3));
    EXPECT_EQ(line.GetPosition(1), Vector3(4, 5, 6));
    EXPECT_EQ(line.GetPosition(3), Vector3(0));
    // Shrinking drops the points past the new count, so index 1, which held (4, 5, 6), reads as
    // the origin below.
    line.SetPositionCount(1);
    EXPECT_EQ(line.positionCount(), 1);
    EXPECT_EQ(line.GetPosition(1), Vector3(0)) << "beyond the count reads the origin";
    // A negative count is taken as 0.
    line.SetPositionCount(-3);
    EXPECT_EQ(line.positionCount(), 0);
}

TEST_F(LineRendererTest, AnIndexOutsideTheCountIsReportedAndIgnored) {
    auto& line = Line();
    line.SetPositionCount(2);
    // With a count of 2 the valid indices are 0 and 1, so 2 is the first one out of range. Writing
    // there is logged, and the line does not grow to fit it.
    line.SetPosition(2, {9, 9, 9});
    line.SetPosition(-1, {9, 9, 9});
    EXPECT_EQ(line.GetPositions(), (std::vector<Vector3>{Vector3(0), Vector3(0)}));
    EXPECT_EQ(log.Matching({"LineRenderer on Laser", "index 2", "positionCount 2"}).size(), 1u);
    EXPECT_EQ(log.Matching({"index -1"}).size(), 1u);
}

TEST_F(LineRendererTest, SetPositionsFillsUpToTheCount) {
    auto& line = Line();
    const std::array<Vector3, 3> points{Vector3(0, 0, 0), Vector3(0, 30, 0), Vector3(10, 30, 0)};
    line.SetPositionCount(2);
    // Three points are offered to two slots: the third is dropped and the count stays 2.
    line.SetPositions(points);
    EXPECT_EQ(line.GetPositions(), (std::vector<Vector3>{points[0], points[1]}));
    line.SetPositionCount(3);
    line.SetPositions(points);
    EXPECT_EQ(line.GetPosition(2), points[2]);
    line.SetPositionCount(5);
    // Only slot 0 is written here. Slot 1 keeps (0, 30, 0) from the call before.
    line.SetPositions(std::span<const Vector3>(points.data(), 1));
    EXPECT_EQ(line.GetPosition(1), points[1]) << "points past the given ones are left alone";
}

TEST_F(LineRendererTest, ColoursAndAlignment) {
    auto& line = Line();
    EXPECT_EQ(line.alignment, LineAlignment::View);
    EXPECT_EQ(line.startColor(), (Color{1, 1, 1, 1}));
    line.SetStartColor({1, 0, 0, 1});
    line.SetEndColor({0, 0, 1, 0.5f});
    EXPECT_EQ(line.startColor(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(line.endColor(), (Color{0, 0, 1, 0.5f}));
    // Halfway between the two ends red is (1 + 0) / 2 = 0.5 and alpha (1 + 0.5) / 2 = 0.75, so the
    // setters have written alpha into the gradient too.
    const Color mid = line.colorGradient.Evaluate(0.5f);
    EXPECT_FLOAT_EQ(mid.r, 0.5f);
    EXPECT_FLOAT_EQ(mid.a, 0.75f);

    host::Gradient enemy;
    // A single key holds over the whole length, so start and end read the same colour.
    enemy.colorKeys = {{Color{1, 0.2f, 0.2f, 1}, 0}};
    line.colorGradient = enemy;
    EXPECT_EQ(line.startColor(), (Color{1, 0.2f, 0.2f, 1}));
    EXPECT_EQ(line.endColor(), (Color{1, 0.2f, 0.2f, 1}));
    line.alignment = LineAlignment::TransformZ;
    // No width was set, so this reads the default of 1.
    EXPECT_FLOAT_EQ(line.WidthAt(0.5f), 1.0f);
}

TEST_F(LineRendererTest, ObjectSpacePointsAreCarriedByTheTransform) {
    auto& line = Line();
    line.useWorldSpace = false;
    line.transform().SetPosition({10, 0, 0});
    line.SetPositionCount(1);
    line.SetPosition(0, {0, 1, 0});
    // GetPosition returns the point as it was set, in object space; only WorldPosition applies the
    // transform, giving (0, 1, 0) + (10, 0, 0) = (10, 1, 0).
    EXPECT_EQ(line.GetPosition(0), Vector3(0, 1, 0));
    const Vector3 w = line.WorldPosition(0);
    EXPECT_NEAR(w.x, 10, 1e-5f);
    EXPECT_NEAR(w.y, 1, 1e-5f);
}

TEST_F(LineRendererTest, FromContent) {
    // The content gives no count: the two listed positions set it.
    H().Content().BuildFromText(R"({"objects": [{"name": "Aim", "components": [{"type": "LineRenderer",
        "positions": [[0, 0, 0], [0, 100, 0]], "alignment": "TransformZ", "startWidth": 0.2, "endWidth": 0.1,
        "colorGradient": {"colorKeys": [{"color": [0, 1, 0, 1], "time": 0}, {"color": [0, 0, 1, 1], "time": 1}],
                          "alphaKeys": [{"alpha": 1, "time": 0}]}}]}]})",
                                "scene");
    ASSERT_TRUE(log.Errors().empty()) << log.Errors().front();
    auto& line = Get<LineRenderer>("Aim");
    EXPECT_EQ(line.positionCount(), 2);
    EXPECT_EQ(line.GetPosition(1), Vector3(0, 100, 0));
    EXPECT_EQ(line.alignment, LineAlignment::TransformZ);
    EXPECT_EQ(line.startColor(), (Color{0, 1, 0, 1}));
    EXPECT_EQ(line.endColor(), (Color{0, 0, 1, 1}));
    // The width at the far end is endWidth, 0.1.
    EXPECT_NEAR(line.WidthAt(1), 0.1f, 1e-6f);
}

}  // namespace
