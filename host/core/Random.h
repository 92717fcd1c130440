#pragma once
// The host's random numbers: one seedable generator per run, so a seeded headless run repeats.

#include <cstdint>

namespace host {

class Random {
public:
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1].
    static float Value();
    static void Seed(std::uint64_t seed);
};

// A small, fast generator with a fixed algorithm, so seeds give the same draws everywhere.
class RandomGenerator {
public:
    explicit RandomGenerator(std::uint64_t seed = 0x2545F4914F6CDD1DULL) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint64_t Next();
    // Uniform in [0, n) without modulo bias; 0 when n is 0.
    std::uint32_t Below(std::uint32_t n);
    double Unit();  // [0, 1)

private:
    std::uint64_t state[4];
};

}  // namespace host
