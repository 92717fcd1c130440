// The host's Euler convention and the rotation helpers built on it.

#include <cmath>
#include <gtest/gtest.h>

#include "host/math/Math.h"

namespace {

using host::Quaternion;
using host::Vector3;
namespace math = host::math;

// The same rotation (q and -q are one rotation).
::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b, float tol = 1e-4f) {
    // The dot product of two unit quaternions is the cosine of half the angle between the
    // rotations, and abs folds the sign away. The default tolerance of 1e-4 therefore accepts
    // about 1.6 degrees of difference. A NaN fails the comparison and so fails the test.
    const float d = std::abs(glm::dot(glm::normalize(a), glm::normalize(b)));
    if (d > 1 - tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ (|dot| = " << d << ")";
}

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    if (glm::length(a - b) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                         << ", " << b.z << ")";
}

// Euler angles in degrees, with the world directions that the turned right, up and forward axes
// must end on.
struct AxisCase {
    Vector3 euler;
    Vector3 right, up, forward;
};

class EulerAxes : public ::testing::TestWithParam<AxisCase> {};

// Right-hand rule about each axis, with +x right, +y up, +z forward.
TEST_P(EulerAxes, TurnsTheAxesWhereTheConventionSays) {
    const auto& c = GetParam();
    const Quaternion q = math::Euler(c.euler);
    EXPECT_TRUE(Near(q * math::Right(), c.right));
    EXPECT_TRUE(Near(q * math::Up(), c.up));
    EXPECT_TRUE(Near(q * math::Forward(), c.forward));
}

// Each single-axis row fixes the sign of one angle. The last row turns the other way about z, so
// right goes down and up goes right.
INSTANTIATE_TEST_SUITE_P(
    Convention, EulerAxes,
    ::testing::Values(AxisCase{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                      AxisCase{{0, 0, 90}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},   // right turns to up
                      AxisCase{{0, 90, 0}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},   // forward turns to right
                      AxisCase{{90, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},   // up turns to forward
                      AxisCase{{0, 0, -90}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}}));

TEST(Euler, AppliesZThenXThenY) {
    const Vector3 e{30, 40, 50};
    // A quaternion product acts on a vector from right to left, so the z factor turns it first and
    // y last. Three different non-zero angles make any other order show up as a different
    // rotation.
    const Quaternion expected = math::AngleAxis(e.y, math::Up()) * math::AngleAxis(e.x, math::Right()) *
                                math::AngleAxis(e.z, math::Forward());
    EXPECT_TRUE(SameRotation(math::Euler(e), expected));
}

TEST(Euler, AHeadingAboutZReadsBackInZeroTo360) {
    for (float z : {-270.0f, -90.0f, -45.0f, -0.5f, 0.0f, 45.0f, 359.0f, 360.0f, 725.0f}) {
        const Vector3 back = math::EulerAngles(math::Euler(0, 0, z));
        EXPECT_GE(back.z, 0.0f) << z;
        EXPECT_LT(back.z, 360.0f) << z;
        // Compared directly, not through DeltaAngle: for 0 and 360 a reading just under 360 would
        // fail, though it is nearly the same heading. An input of 725 must read 5.
        EXPECT_NEAR(back.z, math::WrapDegrees(z), 1e-3f) << z;
        EXPECT_NEAR(back.x, 0, 1e-3f);
        EXPECT_NEAR(back.y, 0, 1e-3f);
    }
}

TEST(Euler, RoundTripsThroughAnglesAndBack) {
    // x stops 5 degrees short of either pole, because at 90 the y and z angles are no longer
    // unique.
    for (float x = -85; x <= 85; x += 17)
        for (float y = -180; y < 180; y += 23)
            for (float z = -180; z < 180; z += 29) {
                const Quaternion q = math::Euler(x, y, z);
                const Vector3 e = math::EulerAngles(q);
                for (float a : {e.x, e.y, e.z}) {
                    EXPECT_GE(a, 0.0f);
                    EXPECT_LT(a, 360.0f);
                }
                EXPECT_TRUE(SameRotation(math::Euler(e), q)) << x << " " << y << " " << z;
                // Away from the poles the angles themselves come back (wrapped).
                EXPECT_NEAR(math::DeltaAngle(e.x, x), 0, 1e-2f);
                // DeltaAngle compares across the wrap: a y of -180 reads back as 180, and the
                // difference is still 0.
                EXPECT_NEAR(math::DeltaAngle(e.y, y), 0, 1e-2f);
                EXPECT_NEAR(math::DeltaAngle(e.z, z), 0, 1e-2f);
            }
}

TEST(Euler, StraightUpOrDownStillRoundTrips) {
    for (float x : {90.0f, -90.0f})
        for (float y : {0.0f, 30.0f, -120.0f})
            for (float z : {0.0f, 45.0f, 170.0f}) {
                // At a pole y and z turn about the same line. With x at 90 only y - z counts, so y
                // 30, z 45 is the same rotation as y -15, z 0. Hence only rotations are compared,
                // not angles.
                const Quaternion q = math::Euler(x, y, z);
                EXPECT_TRUE(SameRotation(math::Euler(math::EulerAngles(q)), q)) << x << " " << y << " " << z;
            }
}

TEST(Angles, WrapAndDelta) {
    struct Case { float in, wrapped; };
    // The tiny negative input is the edge case: -1e-7 + 360 rounds to exactly 360 in float, which
    // would break the upper bound below.
    for (auto c : {Case{0, 0}, Case{360, 0}, Case{-1, 359}, Case{720.5f, 0.5f}, Case{-360, 0}, Case{-1e-7f, 0}}) {
        const float w = math::WrapDegrees(c.in);
        EXPECT_NEAR(w, c.wrapped, 1e-3f) << c.in;
        EXPECT_GE(w, 0.0f);
        EXPECT_LT(w, 360.0f);
    }
    // The result is the signed shorter way from the first angle to the second. An exact half turn
    // comes out as +180, not -180.
    EXPECT_NEAR(math::DeltaAngle(350, 10), 20, 1e-4f);
    EXPECT_NEAR(math::DeltaAngle(10, 350), -20, 1e-4f);
    EXPECT_NEAR(math::DeltaAngle(0, 180), 180, 1e-4f);
}

TEST(Rotations, LookRotationFacesForwardWithUpKept) {
    const Vector3 dir = glm::normalize(Vector3{1, 0.5f, 2});
    const Quaternion q = math::LookRotation(dir);
    EXPECT_TRUE(Near(q * math::Forward(), dir));
    EXPECT_NEAR((q * math::Right()).y, 0, 1e-5f) << "right stays level with an upright up";
    // A level right axis also fits an upside-down pose; this rules it out.
    EXPECT_GT((q * math::Up()).y, 0);
    // Straight up: still a proper rotation facing up.
    const Quaternion up = math::LookRotation({0, 1, 0});
    // Only forward is checked, since looking along the up direction leaves the roll open.
    EXPECT_TRUE(Near(up * math::Forward(), {0, 1, 0}));
    EXPECT_TRUE(SameRotation(math::LookRotation({0, 0, 0}), math::Identity()));
}

TEST(Rotations, FromToTurnsOneDirectionOntoAnother) {
    // Opposite directions have a zero cross product, so the turn needs an axis found another way.
    // The lengths 2 and 3 show that only direction counts.
    for (auto [from, to] : {std::pair<Vector3, Vector3>{{1, 0, 0}, {0, 1, 0}}, {{0, 0, 2}, {0, 0, -3}},
                            {{1, 1, 0}, {1, 1, 0}}, {{0, 1, 0}, {0, -1, 0}}}) {
        const Quaternion q = math::FromToRotation(from, to);
        EXPECT_TRUE(Near(q * glm::normalize(from), glm::normalize(to)));
    }
    EXPECT_TRUE(SameRotation(math::FromToRotation({0, 0, 0}, {1, 0, 0}), math::Identity()));
}

TEST(Rotations, NlerpTakesTheShorterArcAndStaysUnitLength) {
    const Quaternion from = math::Euler(0, 0, 10);
    const Quaternion to = math::Euler(0, 0, 350);  // 20 degrees away the short way round
    // The same rotation with the opposite sign must not send the blend the long way.
    for (const Quaternion& target : {to, -to}) {
        const Quaternion half = math::Nlerp(from, target, 0.5f);
        // A plain average of these two, signs aligned, has length cos 5°, about 0.996, so the
        // blend must be normalised again.
        EXPECT_NEAR(glm::length(half), 1, 1e-6f);
        // Halfway by the short arc is heading 0; the long way round would give 180.
        EXPECT_NEAR(math::DeltaAngle(0, math::EulerAngles(half).z), 0, 1e-3f);
    }
    EXPECT_TRUE(SameRotation(math::Nlerp(from, to, 2), to)) << "t is clamped";
    EXPECT_TRUE(SameRotation(math::Nlerp(from, to, -1), from));
}

TEST(Vectors, SafeNormalizeAndReflect) {
    // A zero vector comes back as zero, where dividing by its length would give NaN.
    EXPECT_TRUE(Near(math::SafeNormalize({0, 0, 0}), {0, 0, 0}));
    EXPECT_TRUE(Near(math::SafeNormalize({0, 3, 4}), {0, 0.6f, 0.8f}));
    // The dot product with the normal is -1, so twice the normal is added: y goes from -1 to 1 and
    // x is kept.
    EXPECT_TRUE(Near(math::Reflect({1, -1, 0}, {0, 1, 0}), {1, 1, 0}));
    EXPECT_FLOAT_EQ(math::Lerp(0, 10, 1.5f), 10);
    EXPECT_FLOAT_EQ(math::Lerp(0, 10, -1), 0);
}

}  // namespace
