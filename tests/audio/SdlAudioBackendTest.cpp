// The sound device's mixer: what comes out of the callback for known clips (samples, gain,
// pitch, looping, pauses, stops, many voices), its two sample formats, bad values that must not
// spoil the mix, the main thread and the audio thread together, and a device opened on SDL's
// dummy driver.

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <thread>

#include "host/audio/AudioMixer.h"
#include "host/audio/AudioSource.h"
#include "host/audio/AudioSystem.h"
#include "host/audio/SdlAudioBackend.h"
#include "tests/core/CoreTestSupport.h"

namespace {

using host::AudioClip;
using host::SdlAudioBackend;
using host::VoiceState;

constexpr int RATE = 48000;
// Length of a fade in device frames, taken from the backend's own constant so the tests follow if
// it changes. Checks on a settled level start a few frames after it.
const int RAMP_FRAMES = static_cast<int>(SdlAudioBackend::RAMP_SECONDS * RATE);

// A mono clip whose sample i is (i + 1) / 4096: every frame is told apart by its value.
std::shared_ptr<AudioClip> Ramp(int frames, int rate = RATE) {
    std::vector<float> s(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) s[static_cast<std::size_t>(i)] = static_cast<float>(i + 1) / 4096.0f;
    return AudioClip::FromSamples("Ramp", std::move(s), rate);
}
// The expected sample at a place in the Ramp clip, fractions included. The clip is a straight
// line, so interpolating between neighbours lands exactly on it: position 1.5 gives 2.5 / 4096,
// midway between samples 1 and 2.
float RampAt(double position) { return static_cast<float>((position + 1) / 4096.0); }

// A level that stays the same at any pitch or position, so what changes in the output comes from
// gain, fades or other voices.
std::shared_ptr<AudioClip> Constant(float value, int frames = 4800, int channels = 1) {
    return AudioClip::FromSamples("Constant", std::vector<float>(static_cast<std::size_t>(frames * channels), value), RATE,
                                  channels);
}

VoiceState State(float gain = 1, float pitch = 1, bool loop = false, bool paused = false) {
    VoiceState s;
    s.gain = gain;
    s.pitch = pitch;
    s.loop = loop;
    s.paused = paused;
    return s;
}

// Stereo frames pulled through the callback.
struct Pulled {
    std::vector<float> samples;
    float L(int f) const { return samples[static_cast<std::size_t>(2 * f)]; }
    float R(int f) const { return samples[static_cast<std::size_t>(2 * f + 1)]; }
    int Frames() const { return static_cast<int>(samples.size() / 2); }
};

// `frames` stereo float frames through the callback, `block` frames a call (0: all in one).
Pulled Pull(SdlAudioBackend& mixer, int frames, int block = 0) {
    Pulled p;
    p.samples.resize(static_cast<std::size_t>(frames) * 2);
    // Fill takes a byte pointer and a length in bytes, as SDL's callback does, hence the cast and
    // the 8 bytes per stereo float frame.
    auto* bytes = reinterpret_cast<std::uint8_t*>(p.samples.data());
    const int frameBytes = 2 * static_cast<int>(sizeof(float));
    if (block <= 0) block = frames;
    for (int done = 0; done < frames; done += block) {
        // The last call may be shorter: 3000 frames in blocks of 7 make 428 full calls and one of
        // 4 frames.
        const int n = std::min(block, frames - done);
        mixer.Fill(bytes + done * frameBytes, n * frameBytes);
    }
    return p;
}

class SdlAudioMix : public ::testing::Test {
protected:
    // A small mixing buffer, so a pull spans several passes.
    SdlAudioBackend mixer{SdlAudioBackend::Format{RATE, SdlAudioBackend::SampleFormat::Float32, 100}};
    // This member hides the free function of the same name, so the leading :: is needed to reach
    // the one that takes a mixer.
    Pulled Pull(int frames) { return ::Pull(mixer, frames); }
};

TEST_F(SdlAudioMix, PlaysTheClipSampleForSampleOnBothSidesAtItsGainThenFallsSilent) {
    for (const float gain : {1.0f, 0.5f, 0.2f}) {
        SCOPED_TRACE(gain);
        // The id can be used again in each round because the voice before it has run out. The very
        // first frame is compared at full gain, so a start has no fade in.
        mixer.Start(1, Ramp(300), 0, State(gain));
        const Pulled out = Pull(400);
        for (int f = 0; f < 300; ++f) {
            ASSERT_FLOAT_EQ(out.L(f), gain * RampAt(f)) << "frame " << f;
            ASSERT_FLOAT_EQ(out.R(f), out.L(f));
        }
        for (int f = 300; f < 400; ++f) ASSERT_EQ(out.L(f), 0.0f) << "after the end, frame " << f;
        EXPECT_EQ(mixer.VoiceCount(), 0u) << "a voice that ran out is let go";
    }
}

struct PitchCase {
    const char* name;
    int clipRate;
    float pitch;
    // Pitch times clip rate over device rate: a 96000 Hz clip at pitch 0.5 gives 96000 * 0.5 /
    // 48000 = 1.
    double step;  // clip frames per device frame
};

class SdlAudioPitch : public SdlAudioMix, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(SdlAudioPitch, ResamplesByPitchAndClipRateAndEndsWhenTheClipRunsOut) {
    const auto& c = GetParam();
    constexpr int FRAMES = 1000;
    mixer.Start(1, Ramp(FRAMES, c.clipRate), 0, State(1, c.pitch));
    // Rounded up, since a partly used step still fills a device frame: 1000 / 1.37 is 729.9, so
    // the voice lasts 730 frames.
    const int lasts = static_cast<int>(std::ceil(FRAMES / c.step));
    const Pulled out = Pull(lasts + 50);
    // Compares only while a next clip frame exists to interpolate towards; what happens right at
    // the clip's end is left open.
    for (int f = 0; f * c.step < FRAMES - 1; ++f)
        ASSERT_NEAR(out.L(f), RampAt(f * c.step), 1e-6) << "frame " << f;
    // Starts one frame late, which allows for rounding in the position as it adds up.
    for (int f = lasts + 1; f < out.Frames(); ++f) ASSERT_EQ(out.L(f), 0.0f) << "frame " << f;
}

INSTANTIATE_TEST_SUITE_P(Cases, SdlAudioPitch,
                         ::testing::Values(PitchCase{"Unchanged", RATE, 1, 1}, PitchCase{"OctaveUp", RATE, 2, 2},
                                           PitchCase{"OctaveDown", RATE, 0.5f, 0.5},
                                           PitchCase{"HalfRateClip", 24000, 1, 0.5},
                                           PitchCase{"CdRateClip", 44100, 1, 44100.0 / RATE},
                                           PitchCase{"DoubleRateClipAtHalfPitch", 96000, 0.5f, 1},
                                           PitchCase{"OddPitch", RATE, 1.37f, 1.37}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdlAudioMix, ANegativePitchPlaysBackwardsFromTheEnd) {
    mixer.Start(1, Ramp(200), 0, State(1, -1));
    const Pulled out = Pull(250);
    // Frame 0 of the output is clip frame 199, the last one, and frame 199 is the clip's first.
    for (int f = 0; f < 200; ++f) ASSERT_FLOAT_EQ(out.L(f), RampAt(199 - f)) << "frame " << f;
    for (int f = 201; f < 250; ++f) ASSERT_EQ(out.L(f), 0.0f);
}

TEST_F(SdlAudioMix, ALoopWrapsRoundAndAnOffsetStartsPartWay) {
    mixer.Start(1, Ramp(100), 0, State(1, 1, true));
    // The offset is in seconds: 30 / 48000 skips 30 frames and leaves 70 of the 100 to be heard.
    mixer.Start(2, Ramp(100), 30.0 / RATE, State(1, 1, false));
    const Pulled out = Pull(350);
    for (int f = 0; f < 350; ++f) {
        const float offsetVoice = f < 70 ? RampAt(f + 30) : 0.0f;
        ASSERT_NEAR(out.L(f), RampAt(f % 100) + offsetVoice, 1e-6) << "frame " << f;
    }
    EXPECT_EQ(mixer.VoiceCount(), 1u) << "the loop goes on";
}

TEST_F(SdlAudioMix, ChannelsOfAClipKeepTheirSides) {
    std::vector<float> quad;
    // The third and fourth channels are loud on purpose. If they were folded into left or right,
    // both sides would miss their expected values.
    for (int f = 0; f < 500; ++f) quad.insert(quad.end(), {0.25f, -0.5f, 0.9f, 0.9f});
    mixer.Start(1, AudioClip::FromSamples("Quad", quad, RATE, 4), 0, State());
    mixer.Start(2, AudioClip::FromSamples("Stereo", std::vector<float>(1000, 0.0f), RATE, 2), 0, State());
    const Pulled out = Pull(400);
    for (int f = 0; f < 400; ++f) {
        ASSERT_FLOAT_EQ(out.L(f), 0.25f);
        ASSERT_FLOAT_EQ(out.R(f), -0.5f) << "the first two channels are left and right";
    }
}

TEST_F(SdlAudioMix, AGainChangeGlidesWithoutAClickThenHolds) {
    mixer.Start(1, Constant(0.8f), 0, State(1, 1, true));
    // The voice must already be sounding at 0.8 before the change, or there would be no level to
    // glide from.
    Pull(50);
    mixer.Update(1, State(0.5f, 1, true));
    const Pulled out = Pull(RAMP_FRAMES * 2);
    EXPECT_GT(out.L(0), 0.7f) << "not at once";
    float last = 0.8f;
    for (int f = 0; f < out.Frames(); ++f) {
        // The glide falls from 0.8 to 0.4, an even step of 0.4 / RAMP_FRAMES. The limit is three
        // times that, which still catches a jump. The check after it demands that the level does
        // not rise on the way.
        ASSERT_LE(last - out.L(f), 0.8f * 1.5f / RAMP_FRAMES) << "a step too large at frame " << f;
        ASSERT_LE(out.L(f), last);
        last = out.L(f);
    }
    // Two frames of slack after the fade, then the level must be exactly 0.8 * 0.5 = 0.4.
    for (int f = RAMP_FRAMES + 2; f < out.Frames(); ++f) ASSERT_FLOAT_EQ(out.L(f), 0.4f);
}

TEST_F(SdlAudioMix, AStopFadesOutAndTheVoiceIsGoneForGood) {
    mixer.Start(7, Constant(0.6f), 0, State(1, 1, true));
    Pull(10);
    mixer.Stop(7);
    // The voice loops, so it would sound for ever: silence and a count of 0 can only come from the
    // stop. The first frame is still loud because the stop fades.
    Pulled out = Pull(RAMP_FRAMES * 2);
    EXPECT_GT(out.L(0), 0.5f);
    for (int f = RAMP_FRAMES + 2; f < out.Frames(); ++f) ASSERT_EQ(out.L(f), 0.0f) << "frame " << f;
    EXPECT_EQ(mixer.VoiceCount(), 0u);
    mixer.Update(7, State(1, 1, true));  // the system may still speak of it
    mixer.Stop(7);
    // Neither call on an id that is gone may bring the voice back, not even the update that asks
    // for full gain.
    out = Pull(200);
    for (int f = 0; f < out.Frames(); ++f) ASSERT_EQ(out.L(f), 0.0f);
}

TEST_F(SdlAudioMix, APauseHoldsThePlaceAndResumesFromIt) {
    mixer.Start(1, Ramp(4000), 0, State());
    mixer.Start(2, Ramp(4000), 0, State(1, 1, false, true));  // paused from the start
    Pulled out = Pull(500);
    // Both voices hold the same ramp, so the second one sounding as well would double this value.
    EXPECT_FLOAT_EQ(out.L(499), RampAt(499)) << "only the first voice plays";
    // A pause fades out as well, so silence is demanded only after the ramp.
    mixer.Update(1, State(1, 1, false, true));
    out = Pull(1500);
    for (int f = RAMP_FRAMES + 2; f < out.Frames(); ++f) ASSERT_EQ(out.L(f), 0.0f) << "paused, frame " << f;

    mixer.Update(1, State());
    out = Pull(1000);
    // Past the fade in, the voice is where it stopped, give or take its fade out.
    const int k = RAMP_FRAMES + 10;
    // Turns the sample back into a clip position, undoing (position + 1) / 4096.
    const double at = out.L(k) * 4096.0 - 1;
    // 500 frames were heard before the pause and k since the resume. The upper limit adds one
    // ramp, as the voice may move on while it fades out. The 1500 frames of the pause would
    // overshoot it by far.
    EXPECT_GE(at, 500 + k - 1);
    EXPECT_LE(at, 500 + k + RAMP_FRAMES + 1) << "the paused time did not count as played";
    // Neighbouring samples differ by one clip frame, so the voice runs on steadily with the fade
    // over.
    for (int f = k + 1; f < out.Frames(); ++f) ASSERT_NEAR(out.L(f) - out.L(f - 1), 1 / 4096.0f, 1e-6);

    // Voice 1 has to be faded out first, or its samples would be added to those of voice 2 below.
    mixer.Stop(1);
    Pull(RAMP_FRAMES + 2);
    mixer.Update(2, State());
    out = Pull(k + 1);
    // Exactly k, with no allowance: the voice advances during its fade in and had not moved at all
    // while it was paused.
    EXPECT_FLOAT_EQ(out.L(k), RampAt(k)) << "the voice started paused begins at its start";
}

TEST_F(SdlAudioMix, AMutedVoiceRunsOnUnheard) {
    // Gain 0 is not a pause. The 300 frames are used up within the pull of 500, and the looping
    // voice moves on to frame 500.
    mixer.Start(1, Ramp(300), 0, State(0));
    mixer.Start(2, Ramp(1000), 0, State(0, 1, true));
    Pull(500);
    EXPECT_EQ(mixer.VoiceCount(), 1u) << "the short one ran out while muted";
    // Voice 1 has already ended, so this update must not revive it; its samples would upset the
    // comparison below.
    mixer.Update(1, State(1));
    mixer.Update(2, State(1, 1, true));
    const Pulled out = Pull(RAMP_FRAMES + 20);
    const int k = RAMP_FRAMES + 10;
    // The expected place ignores the wrap at 1000 frames, so it holds only while RAMP_FRAMES + 10
    // stays below 500.
    EXPECT_NEAR(out.L(k), RampAt(500 + k), 1e-6) << "the loop went on while muted";
}

TEST_F(SdlAudioMix, VoicesAddUpAndALoudMixIsClipped) {
    mixer.Start(1, Constant(0.3f), 0, State());
    mixer.Start(2, Constant(0.2f), 0, State());
    Pulled out = Pull(10);
    EXPECT_FLOAT_EQ(out.L(5), 0.5f);
    for (int id = 3; id <= 6; ++id) mixer.Start(id, Constant(0.5f), 0, State());
    // Gains above 1 are allowed: the left side is -0.9 * 3 = -2.7. The sum 0.5 + 4 * 0.5 - 2.7 =
    // -0.2 is in range, which proves that clipping acts on the finished mix; limiting this voice
    // to -1 first would give another result.
    mixer.Start(9, Constant(-0.9f, 4800, 2), 0, State(3));
    out = Pull(10);
    EXPECT_NEAR(out.L(5), 0.5f + 2.0f - 2.7f, 1e-6);
    mixer.Stop(1);
    mixer.Stop(2);
    mixer.Stop(9);
    // Past the fades only the four voices at 0.5 remain. They do not loop, so the pulls together
    // must stay within their 4800 frames.
    out = Pull(RAMP_FRAMES * 2);
    EXPECT_FLOAT_EQ(out.L(out.Frames() - 1), 1.0f) << "2.0 clipped";
}

TEST_F(SdlAudioMix, ValuesThatAreNotNumbersOrClipsThatAreMissingSpoilNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The one good voice. The others hold 0.5, so one that leaked in would move the result away
    // from 0.25.
    mixer.Start(1, Constant(0.25f), 0, State());
    mixer.Start(2, Constant(0.5f), 0, State(nan));
    mixer.Start(3, Constant(0.5f), 0, State(1, nan));
    mixer.Start(4, Constant(0.5f), 0, State(inf));
    mixer.Start(5, nullptr, 0, State());
    mixer.Start(6, AudioClip::FromSamples("Empty", {}, RATE), 0, State());
    // This voice is paused and silent whatever its offset; what it puts to the test is a start at
    // a position that is not a number.
    mixer.Start(7, Constant(0.5f), std::numeric_limits<double>::quiet_NaN(), State(1, 1, false, true));
    // The clip lasts 4800 / 48000 = 0.1 s, so an offset of 10 s lies far beyond its end.
    mixer.Start(8, Constant(0.5f), 10.0, State());  // starts past its end
    // Updates and stops for ids that were not started are ignored.
    mixer.Update(99, State());
    mixer.Stop(98);
    const Pulled out = Pull(100);
    for (int f = 0; f < 100; ++f) ASSERT_FLOAT_EQ(out.L(f), 0.25f) << "frame " << f;

    // The result is 0.125 and not the sum 0.375, and it is there by frame 5: the new voice does
    // not glide from the old one's level.
    mixer.Start(1, Constant(0.125f), 0, State());  // the same id again replaces the voice
    const Pulled again = Pull(10);
    EXPECT_FLOAT_EQ(again.L(5), 0.125f);
}

TEST_F(SdlAudioMix, PullingInLargeOrOddBlocksGivesTheSameSound) {
    SdlAudioBackend other{SdlAudioBackend::Format{RATE, SdlAudioBackend::SampleFormat::Float32, 100}};
    for (auto* m : {&mixer, &other}) {
        // Chosen to have events inside a pass: the loop wraps after about 1979 frames (2000 /
        // 1.0106), and the second voice, running backwards, ends after 700 / 0.8 = 875.
        m->Start(1, Ramp(2000, 44100), 0, State(0.7f, 1.1f, true));
        m->Start(2, Constant(0.1f, 700), 0, State(0.5f, -0.8f));
    }
    const Pulled whole = Pull(3000);  // thirty passes of the mixing buffer in one call
    const Pulled pieces = ::Pull(other, 3000, 7);
    // Compared exactly, without tolerance. Positions and gains must therefore advance the same way
    // however the callback cuts up the time, with nothing rounded at the edge of a call.
    ASSERT_EQ(whole.samples, pieces.samples);
}

TEST(SdlAudioFormat, SixteenBitSamplesAreScaledAndClipped) {
    SdlAudioBackend mixer{SdlAudioBackend::Format{RATE, SdlAudioBackend::SampleFormat::Int16, 64}};
    mixer.Start(1, AudioClip::FromSamples("LR", {0.5f, -0.25f, 0.5f, -0.25f, 0.5f, -0.25f}, RATE, 2), 0, State());
    // Silent for two frames, then 3 and -3. Added to the first clip the third frame is 3.5 and
    // -3.25, beyond both limits.
    mixer.Start(2, AudioClip::FromSamples("Loud", {0, 0, 0, 0, 3, -3}, RATE, 2), 0, State());
    // Room for 18 bytes, of which Fill is given 17: four frames of 4 bytes and one byte more. The
    // 99 shows up wherever nothing was written.
    std::vector<std::int16_t> out(2 * 4 + 1, 99);  // one byte more than whole frames
    mixer.Fill(reinterpret_cast<std::uint8_t*>(out.data()), 2 * 4 * 2 + 1);
    // 0.5 of full scale is 16383.5, so the tolerance of 1 accepts rounding either way.
    EXPECT_NEAR(out[0], 16384, 1);
    EXPECT_NEAR(out[1], -8192, 1);
    EXPECT_EQ(out[4], 32767);
    // The limits are symmetric: the lowest value is -32767, not -32768.
    EXPECT_EQ(out[5], -32767);
    EXPECT_EQ(out[6], 0) << "after the end";
    // Only the low byte is looked at, because the other half of this last sample lies outside the
    // length given to Fill.
    EXPECT_EQ(out[8] & 0xff, 0) << "the part frame is silence";
}

// The mixer groups' decibels reach the sound through the audio system.
class SdlAudioThroughTheSystem : public coretest::HostTest {};

TEST_F(SdlAudioThroughTheSystem, AGroupsDecibelsAndTheSourcesVolumeSetWhatIsHeard) {
    Start();
    auto owned = std::make_unique<SdlAudioBackend>(SdlAudioBackend::Format{RATE, SdlAudioBackend::SampleFormat::Float32, 256});
    // The reference has to be taken before the pointer is moved. The audio system owns the backend
    // from then on, and the test goes on pulling sound through the reference.
    SdlAudioBackend& mixer = *owned;
    H().AddSystem<host::AudioSystem>(std::move(owned));
    auto audioMixer = std::make_shared<host::AudioMixer>();
    audioMixer->groups = {{"Master", "", 0}, {"Sfx", "Master", 0}, {"Music", "Master", 0}};
    audioMixer->exposedParameters = {{"SfxVolume", "Sfx", 0}, {"MusicVolume", "Music", 0}};
    auto& source = H().CreateObject("Speaker").AddComponent<host::AudioSource>();
    source.clip = AudioClip::FromSamples("Hum", std::vector<float>(4800, 0.8f), RATE);
    source.loop = true;
    source.volume = 0.5f;
    source.outputAudioMixerGroup = audioMixer->FindGroup("Sfx");
    source.Play();
    H().Step(0.01);

    // Pulls enough frames for a fade to finish, then returns the left sample of the last frame, so
    // the checks see settled levels. The source loops, so calling this repeatedly does not run it
    // out.
    auto heard = [&] {
        std::vector<float> out(2 * (RAMP_FRAMES + 20));
        mixer.Fill(reinterpret_cast<std::uint8_t*>(out.data()), static_cast<int>(out.size() * sizeof(float)));
        return out[out.size() - 2];
    };
    // Clip level 0.8 times source volume 0.5 with the group at 0 dB; at -6.0206 dB the 0.4 halves
    // to 0.2.
    EXPECT_FLOAT_EQ(heard(), 0.4f);
    audioMixer->SetFloat("SfxVolume", -6.0206f);
    // A step is run after each change to a parameter, since the system passes the new gain to the
    // voice during the frame.
    H().Step(0.01);
    EXPECT_NEAR(heard(), 0.2f, 1e-4);
    audioMixer->SetFloat("MusicVolume", -80);
    H().Step(0.01);
    EXPECT_NEAR(heard(), 0.2f, 1e-4) << "the other group's volume is not this one's";
    audioMixer->SetFloat("SfxVolume", 20 * std::log10(0.0001f));  // the settings' "off"
    H().Step(0.01);
    EXPECT_EQ(heard(), 0.0f);
    source.Stop();
    H().Step(0.01);
    // The voice leaves the count only after its fade has been mixed, so one more pull is needed
    // before the check.
    heard();
    EXPECT_EQ(mixer.VoiceCount(), 0u);
}

TEST_F(SdlAudioThroughTheSystem, ASoundStartedWhileTheApplicationIsPausedWaitsForTheResume) {
    Start();
    auto owned = std::make_unique<SdlAudioBackend>(SdlAudioBackend::Format{RATE, SdlAudioBackend::SampleFormat::Float32, 256});
    SdlAudioBackend& mixer = *owned;
    auto& system = H().AddSystem<host::AudioSystem>(std::move(owned));
    auto& source = H().CreateObject("Speaker").AddComponent<host::AudioSource>();
    source.clip = AudioClip::FromSamples("Hum", std::vector<float>(48000, 0.5f), RATE);
    // Called on the system directly, and before Play, so the voice has to be started in the paused
    // state. No step runs anywhere in this test to correct it later.
    system.OnPause(true);
    source.Play();  // no frame runs while the window is minimised
    Pulled out = Pull(mixer, 500);
    for (int f = 0; f < out.Frames(); ++f) ASSERT_EQ(out.L(f), 0.0f) << "heard while paused, frame " << f;
    system.OnPause(false);
    // The resume alone must set the voice going. It fades in, so the level is read five frames
    // after the ramp.
    out = Pull(mixer, RAMP_FRAMES + 10);
    EXPECT_FLOAT_EQ(out.L(RAMP_FRAMES + 5), 0.5f);
}

// The main thread starts, changes and stops voices while another thread pulls the mix.
TEST(SdlAudioThreads, TheMainThreadAndTheAudioThreadShareTheVoices) {
    SdlAudioBackend mixer{SdlAudioBackend::Format{RATE, SdlAudioBackend::SampleFormat::Float32, 128}};
    std::atomic<bool> done{false};
    // Set by the audio thread and read by the test after the join. The check itself is made on the
    // main thread.
    std::atomic<bool> bad{false};
    std::thread audio([&] {
        std::vector<float> out(2 * 128);
        while (!done.load()) {
            mixer.Fill(reinterpret_cast<std::uint8_t*>(out.data()), static_cast<int>(out.size() * sizeof(float)));
            for (float s : out)
                if (!std::isfinite(s) || std::abs(s) > 1) bad = true;
        }
    });
    const auto clip = Ramp(900);
    for (int round = 0; round < 2000; ++round) {
        const auto id = static_cast<host::VoiceId>(round);
        // Pitches run from 1 to 1.4, every other voice loops and every third one gets a fresh
        // clip, so voices also end by themselves while the main thread still speaks of them.
        mixer.Start(id, round % 3 ? clip : Constant(0.5f), 0, State(0.5f, 1 + (round % 5) * 0.1f, round % 2 == 0));
        // Follows at once, often before the voice has been mixed at all. Every fourth voice is
        // paused here, and its stop must remove it too.
        mixer.Update(id, State(0.25f, 0.9f, true, round % 4 == 0));
        // Eight rounds behind the start, which keeps several voices alive at once and, by then,
        // may well hit one that has already ended.
        if (round >= 8) mixer.Stop(id - 8);
    }
    // The loop's last round, 1999, stopped id 1991, so these eight are still waiting for theirs.
    for (host::VoiceId id = 1992; id < 2000; ++id) mixer.Stop(id);
    // Fades advance only while the other thread pulls, so this waits before that thread is told to
    // end. The deadline turns a voice that stays into a failed check instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (mixer.VoiceCount() > 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    // Must come before the join: the audio thread leaves its loop only when it sees this flag.
    done = true;
    audio.join();
    EXPECT_FALSE(bad.load());
    EXPECT_EQ(mixer.VoiceCount(), 0u) << "every stop faded out on the audio thread";
}

// A real SDL device on the driver that plays into nothing.
class SdlAudioDevice : public ::testing::Test {
protected:
    // SDL reads the variable when its audio starts, so it is set before a test opens a device.
    // TearDown clears it, keeping the choice out of later tests.
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
};

TEST_F(SdlAudioDevice, OpensOnTheDummyDriverAndPullsTheMixAsItPlays) {
    std::string whyNot;
    auto device = SdlAudioBackend::Open(whyNot);
    ASSERT_NE(device, nullptr) << whyNot;
    EXPECT_EQ(device->DriverName(), "dummy");
    EXPECT_GT(device->DeviceFormat().frequency, 0);
    EXPECT_GT(device->DeviceFormat().bufferFrames, 0);

    device->Start(1, Constant(0.5f, 4800), 0, State(1, 1, true));
    // 480 frames are 10 ms of sound. The other voice loops, so the count has to fall to 1 and stay
    // there.
    device->Start(2, Ramp(480), 0, State());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // SDL calls for the sound on its own thread and in its own time, so the test can only poll,
    // for at most five seconds.
    while (device->VoiceCount() > 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(device->VoiceCount(), 1u) << "the short clip was played to its end";
    // The clip is at 48000 Hz but the device may have chosen another rate: at 44100 Hz the 10 ms
    // take 480 * 44100 / 48000 = 441 device frames.
    EXPECT_GE(device->FramesMixed(), 480u * device->DeviceFormat().frequency / RATE);
    device->Stop(1);
    // Closed straight after the stop, with no wait for the fade, so the device must cope with a
    // voice that is still there.
    device.reset();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "closing the device ends SDL's audio";

    // The window shell's factory gives the same device as the plain interface.
    auto again = host::OpenSdlAudio(whyNot);
    EXPECT_NE(again, nullptr) << whyNot;
}

TEST_F(SdlAudioDevice, NoDeviceGivesNothingAndSaysWhy) {
    // Replaces the dummy driver that SetUp has chosen; TearDown removes this value as well.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string whyNot;
    EXPECT_EQ(SdlAudioBackend::Open(whyNot), nullptr);
    EXPECT_FALSE(whyNot.empty());
    // A failed open must also undo the start of SDL's audio, or later tests would find it already
    // running.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "nothing left half open";
}

}  // namespace
