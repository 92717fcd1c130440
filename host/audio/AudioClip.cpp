/*
 * Makes a sound's samples from a WAV file or a recipe and caches them together with the file and
 * recipe they came from. The accessors for the sound data go through Prepare, which rebuilds the
 * cache when Stale finds that either has changed. Clips built from samples are never stale and
 * keep what they were given. Since const accessors may rebuild the mutable cache, the contents
 * behind a reference from Data() hold only until the next rebuild.
 */
#include "host/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "host/audio/WavFile.h"
#include "host/core/ComponentRegistry.h"
#include "host/core/Host.h"
#include "host/core/Log.h"
#include "host/core/Random.h"

namespace host {

HOST_REGISTER_ASSET(AudioClip);

std::vector<float> SynthesiseRecipe(const AudioClipRecipe& recipe, int frequency) {
    const double seconds = std::max(0.0f, recipe.seconds);
    // 0.2 seconds at 44100 Hz gives 8820 samples; a negative length has been raised to 0 and gives
    // none.
    const auto count = static_cast<std::size_t>(std::llround(seconds * frequency));
    std::vector<float> out(count);
    const float amplitude = std::clamp(recipe.volume, 0.0f, 1.0f);
    const double f0 = recipe.freq;
    const double f1 = recipe.freqEnd.value_or(recipe.freq);
    const double attack = std::max(0.0f, recipe.attack) * frequency;
    const double release = std::max(0.0f, recipe.release) * frequency;
    RandomGenerator noise(static_cast<std::uint64_t>(recipe.seed));

    double phase = 0;  // in cycles, accumulated so that a slide stays continuous
    for (std::size_t i = 0; i < count; ++i) {
        // Runs from 0 on the first sample to 1 on the last, so a slide from 880 to 440 Hz passes
        // 660 halfway. A single sample takes 0, as the division would be by zero.
        const double progress = count > 1 ? double(i) / double(count - 1) : 0.0;
        const double f = f0 + (f1 - f0) * progress;
        double v = 0;
        switch (recipe.wave) {
            case Waveform::Sine: v = std::sin(2 * std::numbers::pi * phase); break;
            case Waveform::Square: v = phase < 0.5 ? 1 : -1; break;
            case Waveform::Triangle: v = 1 - 4 * std::abs(phase - 0.5); break;
            case Waveform::Saw: v = 2 * phase - 1; break;
            case Waveform::Noise: v = noise.Unit() * 2 - 1; break;
        }
        phase += f / frequency;
        // Keeps the phase between 0 and 1, the range the square, triangle and saw formulas rely
        // on.
        phase -= std::floor(phase);

        double envelope = 1;
        if (attack > 0 && double(i) < attack) envelope = double(i) / attack;
        const double left = double(count - 1 - i);
        // Taking the smaller value lets the two fades overlap in a short sound; with a release the
        // last sample is 0.
        if (release > 0 && left < release) envelope = std::min(envelope, left / release);
        out[i] = static_cast<float>(v * envelope * amplitude);
    }
    return out;
}

std::shared_ptr<AudioClip> AudioClip::FromRecipe(std::string name, const AudioClipRecipe& recipe) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->recipe = recipe;
    clip->Prepare();
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples, int frequency,
                                                  int channels) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->fromSamples = true;
    clip->made.done = true;
    clip->made.valid = frequency > 0 && channels > 0;
    clip->made.data = std::move(samples);
    // Rate and channel count are kept at 1 or more because length() and samples() divide by them.
    clip->made.frequency = std::max(1, frequency);
    clip->made.channels = std::max(1, channels);
    return clip;
}

std::string AudioClip::Name() const {
    if (!name.empty()) return name;
    return std::filesystem::path(AssetPath()).filename().string();
}

bool AudioClip::Stale() const {
    if (fromSamples) return false;
    return !made.done || made.file != file || made.recipe != recipe;
}

void AudioClip::Prepare() const {
    if (!Stale()) return;
    made = Made{};
    // Set even if the read below fails, so a bad file is logged once and not tried again until the
    // file or recipe changes.
    made.done = true;
    made.file = file;
    made.recipe = recipe;
    if (!file.empty()) {
        std::filesystem::path path(file);
        if (path.is_relative())
            if (Host* h = Host::TryCurrent()) path = h->Options().contentRoot / path;
        WavData wav;
        std::string error;
        if (ReadWav(path, wav, error)) {
            made.data = std::move(wav.samples);
            made.frequency = wav.frequency;
            made.channels = wav.channels;
            made.valid = true;
        } else {
            Log::Error("AudioClip '" + Name() + "': " + error);
        }
    } else if (recipe) {
        made.data = SynthesiseRecipe(*recipe, SAMPLE_RATE);
        made.valid = true;
    } else {
        made.valid = true;  // an empty clip: silent and zero seconds long
    }
}

float AudioClip::length() const {
    Prepare();
    // The data is interleaved: 88200 stereo samples at 44100 Hz are 44100 frames, or 1 second.
    return static_cast<float>(double(made.data.size()) / made.channels / made.frequency);
}

int AudioClip::frequency() const { Prepare(); return made.frequency; }
int AudioClip::channels() const { Prepare(); return made.channels; }
int AudioClip::samples() const { Prepare(); return static_cast<int>(made.data.size() / made.channels); }
const std::vector<float>& AudioClip::Data() const { Prepare(); return made.data; }
bool AudioClip::IsValid() const { Prepare(); return made.valid; }

}  // namespace host
