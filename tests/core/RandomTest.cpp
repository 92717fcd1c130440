// The run's random numbers: seeded runs repeat, ranges hold.

#include <array>

#include "CoreTestSupport.h"
#include "host/core/Random.h"

using host::Random;
using host::RandomGenerator;

namespace {

std::vector<int> Draws(std::uint64_t seed, int n, int range) {
    // Made before the first draw, because its seed sets up the numbers that the static Random
    // calls return. It ends with the function, so each call is a run of its own.
    host::Host h({.seed = seed});
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(Random::Range(0, range));
    return out;
}

TEST(RandomNumbers, ASeedRepeatsItsDrawsAcrossRuns) {
    EXPECT_EQ(Draws(42, 200, 10), Draws(42, 200, 10));
    EXPECT_NE(Draws(42, 200, 10), Draws(43, 200, 10));
}

TEST(RandomNumbers, ReseedingStartsTheSequenceAgain) {
    host::Host h({.seed = 7});
    std::vector<int> first, again;
    for (int i = 0; i < 20; ++i) first.push_back(Random::Range(0, 1000));
    // The host's own seed again, so the next 20 draws must repeat the first 20 instead of carrying
    // on after them.
    Random::Seed(7);
    for (int i = 0; i < 20; ++i) again.push_back(Random::Range(0, 1000));
    EXPECT_EQ(first, again);
}

TEST(RandomNumbers, IntegerRangeIsHalfOpenAndEven) {
    host::Host h({.seed = 3});
    // A range of 1 leaves 0 as the only possible result.
    for (int n : {1, 2, 3, 7, 100}) {
        for (int i = 0; i < 2000; ++i) {
            const int v = Random::Range(0, n);
            ASSERT_GE(v, 0);
            ASSERT_LT(v, n);
        }
    }
    std::array<int, 6> counts{};
    const int draws = 60000;
    for (int i = 0; i < draws; ++i) ++counts[static_cast<std::size_t>(Random::Range(0, 6))];
    // 60000 / 6 is 10000 with a tolerance of 500, so each count must lie from 9500 to 10500. The
    // seed is fixed, so the counts do not vary between runs.
    for (int c : counts) EXPECT_NEAR(c, draws / 6, draws / 6 * 0.05) << "each value about a sixth of the time";

    EXPECT_EQ(Random::Range(5, 5), 5) << "an empty range gives its lower end";
    // Reversed ends count as an empty range; they are not swapped.
    EXPECT_EQ(Random::Range(5, 2), 5);
    for (int i = 0; i < 100; ++i) {
        const int v = Random::Range(-3, 2);
        EXPECT_GE(v, -3);
        EXPECT_LT(v, 2);
    }
    // The width of this range is 4294967295, more than an int can hold.
    const int wide = Random::Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
}

TEST(RandomNumbers, FloatRangeAndValueStayInside) {
    host::Host h({.seed = 9});
    for (int i = 0; i < 5000; ++i) {
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        // Unlike the integer form, the float checks allow the upper end itself.
        ASSERT_LE(v, 1.0f);
        const float r = Random::Range(-2.0f, 3.0f);
        ASSERT_GE(r, -2.0f);
        ASSERT_LE(r, 3.0f);
    }
}

TEST(RandomNumbers, TheGeneratorIsTheSameEverywhere) {
    RandomGenerator a(1), b(1);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Next(), b.Next());
    // No number lies below 0, so this bound is a special case that gives 0.
    EXPECT_EQ(a.Below(0), 0u);
    for (int i = 0; i < 1000; ++i) EXPECT_LT(a.Below(3), 3u);
}

}  // namespace
