/*
 * Draws random numbers from a generator whose four state words are filled from one seed. The
 * static Random functions ask Generator() on each call for the current host's generator, or the
 * fallback, and shape its raw output into ranges. Each draw advances the shared state, so an added
 * draw shifts those after it.
 */
#include "host/core/Random.h"

#include "host/core/Host.h"

namespace host {

namespace {
// Steps x by an odd constant and scrambles it reversibly, so four calls in a row give four
// different words.
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

RandomGenerator& Generator() {
    // Draws outside a run (tools) use a generator of their own.
    static RandomGenerator fallback;
    Host* h = Host::TryCurrent();
    return h ? h->Rng() : fallback;
}
}  // namespace

// As the four words differ, the state cannot be all zero, where Next would return 0 forever.
void RandomGenerator::Seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    for (auto& s : state) s = SplitMix(x);
}

// xoshiro256**
std::uint64_t RandomGenerator::Next() {
    const std::uint64_t result = Rotl(state[1] * 5, 7) * 9;
    const std::uint64_t t = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = Rotl(state[3], 45);
    return result;
}

std::uint32_t RandomGenerator::Below(std::uint32_t n) {
    if (n == 0) return 0;
    // Lemire's multiply-and-reject: unbiased without a division in the common case.
    std::uint64_t m = static_cast<std::uint64_t>(static_cast<std::uint32_t>(Next() >> 32)) * n;
    std::uint32_t low = static_cast<std::uint32_t>(m);
    if (low < n) {
        // For n = 6 this is 2^32 mod 6 = 4, so low words 0 to 3 are redrawn. It is below n, hence
        // the cheap test first.
        const std::uint32_t threshold = static_cast<std::uint32_t>(-n) % n;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(static_cast<std::uint32_t>(Next() >> 32)) * n;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<std::uint32_t>(m >> 32);
}

// Keeps the top 53 bits, a double's precision, so the largest result is 1 - 2^-53.
double RandomGenerator::Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened because the full int span, 4294967295, overflows int.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + Generator().Below(span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + static_cast<float>(Generator().Unit()) * (maxInclusive - minInclusive);
}

// Rounding to float can turn the largest draws into exactly 1.
float Random::Value() { return static_cast<float>(Generator().Unit()); }

void Random::Seed(std::uint64_t seed) { Generator().Seed(seed); }

}  // namespace host
