// Colour gradients: blended and held keys, unsorted keys, alpha on its own track.

#include <gtest/gtest.h>

#include "host/render/Gradient.h"

namespace {

using host::Color;
using host::Gradient;
using host::GradientMode;

// Evaluates colour gradients at single points and compares every channel within 1e-5. Each case
// bundles a gradient, a point and the expected colour, and one parameterised body runs them all
// under their own names. Two helpers build the inputs: one fades colour and alpha together, the
// other lists its keys out of order.
struct EvalCase {
    const char* name;
    Gradient gradient;
    float t;
    Color expected;
};

Gradient RedToBlue(GradientMode mode = GradientMode::Blend) {
    Gradient g;
    g.colorKeys = {{Color{1, 0, 0, 1}, 0}, {Color{0, 0, 1, 1}, 1}};
    // Each key is an alpha followed by its time, so alpha falls from 1 at time 0 to 0 at time 1.
    g.alphaKeys = {{1, 0}, {0, 1}};
    g.mode = mode;
    return g;
}

Gradient Unsorted() {
    Gradient g;
    g.colorKeys = {{Color{0, 0, 1, 1}, 1}, {Color{0, 1, 0, 1}, 0.5f}, {Color{1, 0, 0, 1}, 0}};
    // Without alpha keys the result is opaque, as the expected alpha of 1 shows.
    g.alphaKeys = {};
    return g;
}

class GradientEvaluate : public ::testing::TestWithParam<EvalCase> {};

TEST_P(GradientEvaluate, GivesTheColourAtAPoint) {
    const auto& c = GetParam();
    const Color got = c.gradient.Evaluate(c.t);
    EXPECT_NEAR(got.r, c.expected.r, 1e-5f);
    EXPECT_NEAR(got.g, c.expected.g, 1e-5f);
    EXPECT_NEAR(got.b, c.expected.b, 1e-5f);
    EXPECT_NEAR(got.a, c.expected.a, 1e-5f);
}

// Blending at 0.25 gives red 1 - 0.25 = 0.75, blue 0.25 and alpha 0.75, while fixed mode takes the
// key ahead, blue with alpha 0. For the unsorted keys, 0.75 lies halfway between green at 0.5 and
// blue at 1, hence 0.5 of each.
INSTANTIATE_TEST_SUITE_P(
    Cases, GradientEvaluate,
    ::testing::Values(EvalCase{"DefaultIsWhite", Gradient{}, 0.3f, Color{1, 1, 1, 1}},
                      EvalCase{"Start", RedToBlue(), 0, Color{1, 0, 0, 1}},
                      EvalCase{"Middle", RedToBlue(), 0.25f, Color{0.75f, 0, 0.25f, 0.75f}},
                      EvalCase{"End", RedToBlue(), 1, Color{0, 0, 1, 0}},
                      EvalCase{"ClampedBelow", RedToBlue(), -2, Color{1, 0, 0, 1}},
                      EvalCase{"ClampedAbove", RedToBlue(), 7, Color{0, 0, 1, 0}},
                      EvalCase{"FixedHoldsTheNextKey", RedToBlue(GradientMode::Fixed), 0.25f, Color{0, 0, 1, 0}},
                      EvalCase{"UnsortedKeys", Unsorted(), 0.75f, Color{0, 0.5f, 0.5f, 1}},
                      EvalCase{"UnsortedKeysFirstSegment", Unsorted(), 0.25f, Color{0.5f, 0.5f, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Gradient, TwoColorsCarriesAlpha) {
    const Gradient g = Gradient::TwoColors(Color{1, 1, 0, 0.5f}, Color{0, 1, 1, 1});
    EXPECT_EQ(g.Evaluate(0), (Color{1, 1, 0, 0.5f}));
    EXPECT_EQ(g.Evaluate(1), (Color{0, 1, 1, 1}));
}

}  // namespace
