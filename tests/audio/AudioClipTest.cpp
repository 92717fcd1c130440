// Clips: recipes synthesised into samples, WAV files read from the content folder, and the
// reports when a file cannot be used.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "host/audio/AudioClip.h"
#include "tests/core/CoreTestSupport.h"

namespace {

using host::AudioClip;
using host::AudioClipRecipe;
using host::Waveform;

// Checks clips by measuring their samples: SignChanges stands for pitch, as a plain wave crosses
// zero twice per cycle, and Peak for loudness. Recipes are synthesised directly or loaded as
// content through a started host, while Wav builds the bytes of a file that the WavFiles cases
// write into the content folder and load back. The last test covers files that are broken or
// absent. Content has to be written before Start in these tests, as each one does.
int SignChanges(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    to = std::min(to, s.size());
    int n = 0;
    float last = 0;
    for (std::size_t i = from; i < to; ++i) {
        // Zeros keep the last sign, so 0.5, 0, -0.5 counts as one change and the silent ends of a
        // clip add none.
        if (s[i] == 0) continue;
        if (last != 0 && (s[i] > 0) != (last > 0)) ++n;
        last = s[i];
    }
    return n;
}

float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::abs(v));
    return p;
}

// Little-endian WAV bytes: PCM of the given width, or 32-bit float when `bits` is 0.
std::string Wav(int rate, int channels, int bits, const std::vector<std::int32_t>& frames) {
    // A width in bytes; float samples are passed as their raw 32-bit patterns.
    const int width = bits ? bits / 8 : 4;
    std::string data;
    for (std::int32_t v : frames)
        for (int b = 0; b < width; ++b) data.push_back(static_cast<char>((v >> (8 * b)) & 0xFF));
    auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    std::string fmt = u16(bits ? 1 : 3) + u16(channels) + u32(rate) + u32(rate * channels * width) +
                      u16(channels * width) + u16(bits ? bits : 32);
    // Each length covers only what follows it: the one after "RIFF" counts from "WAVE" on and
    // leaves out the first eight bytes.
    std::string body = "WAVE" + std::string("fmt ") + u32(fmt.size()) + fmt + "data" + u32(data.size()) + data;
    return "RIFF" + u32(body.size()) + body;
}

class AudioClipTest : public coretest::HostTest {};

TEST_F(AudioClipTest, RecipeFromContentIsSynthesisedToItsLength) {
    dir.Write("data/Beep.json", R"({"type": "AudioClip", "recipe": {"wave": "sine", "freq": 440, "seconds": 0.2}})");
    auto& h = Start();
    auto clip = h.Content().Load<AudioClip>("data/Beep");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "Beep");
    EXPECT_FLOAT_EQ(clip->length(), 0.2f);
    // 0.2 s at 44100 samples per second.
    EXPECT_EQ(clip->samples(), 8820);
    EXPECT_EQ(clip->frequency(), AudioClip::SAMPLE_RATE);
    EXPECT_TRUE(clip->IsValid());
    // 88 cycles of 440 Hz in 0.2 s: two sign changes per cycle.
    EXPECT_NEAR(SignChanges(clip->Data()), 176, 2);
    EXPECT_NEAR(Peak(clip->Data()), 1.0f, 0.01f);
    EXPECT_TRUE(log.Errors().empty());
}

struct WaveCase {
    Waveform wave;
    // Ten cycles make about 20 changes, fewer when the first or last crossing falls on a silent
    // end. Noise changes sign at random, around every second one of its 800 samples, so its range
    // is wide.
    int minChanges, maxChanges;
};

class RecipeWaves : public ::testing::TestWithParam<WaveCase> {};

TEST_P(RecipeWaves, EachWaveHasItsPitchAndStaysInRange) {
    AudioClipRecipe r;
    r.wave = GetParam().wave;
    r.freq = 100;
    r.seconds = 0.1f;  // ten cycles
    r.volume = 0.5f;
    const auto s = host::SynthesiseRecipe(r, 8000);
    ASSERT_EQ(s.size(), 800u);
    const int changes = SignChanges(s);
    EXPECT_GE(changes, GetParam().minChanges);
    EXPECT_LE(changes, GetParam().maxChanges);
    EXPECT_LE(Peak(s), 0.5f + 1e-6f);
    // The fades must leave the middle of the clip near the full volume of 0.5.
    EXPECT_GT(Peak(s), 0.4f);
    // Faded in and out, so the clip starts and ends without a click.
    EXPECT_EQ(s.front(), 0.0f);
    EXPECT_EQ(s.back(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Waves, RecipeWaves,
                         ::testing::Values(WaveCase{Waveform::Sine, 18, 20}, WaveCase{Waveform::Square, 18, 20},
                                           WaveCase{Waveform::Triangle, 18, 20}, WaveCase{Waveform::Saw, 18, 20},
                                           WaveCase{Waveform::Noise, 200, 800}));

TEST(AudioClipRecipe, SlideRisesInPitchAndNoiseRepeatsPerSeed) {
    AudioClipRecipe slide;
    slide.freq = 100;
    slide.freqEnd = 400;
    slide.seconds = 1;
    const auto s = host::SynthesiseRecipe(slide, 8000);
    // 175 Hz on average over the first half, 325 Hz over the second.
    EXPECT_NEAR(SignChanges(s, 0, 4000), 175, 3);
    // Over half a second, two changes per cycle make the count equal to the average frequency: 325
    // Hz is 162.5 cycles and so 325 changes.
    EXPECT_NEAR(SignChanges(s, 4000, 8000), 325, 3);

    AudioClipRecipe noise;
    noise.wave = Waveform::Noise;
    auto a = host::SynthesiseRecipe(noise, 8000);
    auto b = host::SynthesiseRecipe(noise, 8000);
    // Only the seed differs from the first two, so the same seed must give equal samples and
    // another seed different ones.
    noise.seed = 2;
    auto c = host::SynthesiseRecipe(noise, 8000);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(AudioClipRecipe, ChangingTheRecipeRemakesTheSamples) {
    AudioClipRecipe r;
    r.seconds = 0.5f;
    auto clip = AudioClip::FromRecipe("Tone", r);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    // The recipe is edited in place with no call to tell the clip, so length() and samples() have
    // to notice the change themselves.
    clip->recipe->seconds = 0.25f;
    EXPECT_FLOAT_EQ(clip->length(), 0.25f);
    EXPECT_EQ(clip->samples(), AudioClip::SAMPLE_RATE / 4);
}

struct WavCase {
    const char* name;
    int rate, channels, bits;
    // Raw sample values, with the channels interleaved: 800 values in stereo are 400 frames, which
    // last 0.1 s at 4000 Hz.
    std::vector<std::int32_t> frames;
    float length;
    std::vector<float> first;  // expected leading samples
};

// HostTest is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class WavFiles : public coretest::HostTest, public ::testing::WithParamInterface<WavCase> {};

TEST_P(WavFiles, AreReadIntoSamplesOfTheirLength) {
    const auto& c = GetParam();
    dir.Write(std::string("data/sounds/") + c.name + ".wav", Wav(c.rate, c.channels, c.bits, c.frames));
    dir.Write(std::string("data/") + c.name + ".json",
              std::string(R"({"type": "AudioClip", "file": "data/sounds/)") + c.name + R"(.wav"})");
    auto& h = Start();
    auto clip = h.Content().Load<AudioClip>(std::string("data/") + c.name);
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->IsValid());
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frequency(), c.rate);
    EXPECT_FLOAT_EQ(clip->length(), c.length);
    // Only the leading samples are compared; the rest is padding that gives the file its length.
    for (std::size_t i = 0; i < c.first.size(); ++i) EXPECT_NEAR(clip->Data()[i], c.first[i], 1e-4f) << i;
}

// Pads the given values with zeros up to `total`; the values themselves come once.
std::vector<std::int32_t> Repeat(std::vector<std::int32_t> head, std::size_t total) {
    head.resize(total, 0);
    return head;
}

const std::int32_t FLOAT_HALF = 0x3F000000;  // 0.5f

// Full scale maps to 1: 16384 / 32768 is 0.5. Eight-bit samples are unsigned around 128, so 192
// gives 64 / 128 = 0.5, and the 24-bit 0xC00000 has its sign bit set and reads as -0.5.
INSTANTIATE_TEST_SUITE_P(
    Formats, WavFiles,
    ::testing::Values(WavCase{"Pcm16", 8000, 1, 16, Repeat({16384, -32768}, 800), 0.1f, {0.5f, -1.0f}},
                      WavCase{"Stereo16", 4000, 2, 16, Repeat({32767, -16384}, 800), 0.1f, {0.99997f, -0.5f}},
                      WavCase{"Pcm8", 1000, 1, 8, Repeat({192, 64, 128}, 250), 0.25f, {0.5f, -0.5f, 0.0f}},
                      WavCase{"Pcm24", 2000, 1, 24, Repeat({0x400000, 0xC00000}, 100), 0.05f, {0.5f, -0.5f}},
                      WavCase{"Float32", 1000, 1, 0, Repeat({FLOAT_HALF}, 500), 0.5f, {0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioClipTest, AFileThatCannotBeReadIsReportedAndSilent) {
    // Has the RIFF and WAVE marks but no format chunk, which is what its error has to name.
    dir.Write("data/sounds/Broken.wav", "RIFF....WAVEjunk");
    dir.Write("data/Broken.json", R"({"type": "AudioClip", "file": "data/sounds/Broken.wav"})");
    dir.Write("data/Missing.json", R"({"type": "AudioClip", "file": "data/sounds/Nowhere.wav"})");
    auto& h = Start();
    for (const char* name : {"data/Broken", "data/Missing"}) {
        auto clip = h.Content().Load<AudioClip>(name);
        ASSERT_TRUE(clip);
        EXPECT_FALSE(clip->IsValid()) << name;
        EXPECT_EQ(clip->length(), 0.0f);
    }
    // Exactly one report each, although both IsValid and length() were asked of the clip.
    EXPECT_EQ(log.Matching({"AudioClip 'Broken'", "fmt"}).size(), 1u);
    EXPECT_EQ(log.Matching({"AudioClip 'Missing'", "cannot open"}).size(), 1u);
}

}  // namespace
