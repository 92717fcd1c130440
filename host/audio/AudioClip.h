#pragma once
// A sound: samples at a sample rate, either read from a small WAV file under the content root or
// synthesised from a recipe. Content:
//
//     {"type": "AudioClip", "name": "Click",
//      "recipe": {"wave": "square", "freq": 880, "freqEnd": 440, "seconds": 0.08, "volume": 0.5}}
//     {"type": "AudioClip", "file": "data/sounds/Hit.wav"}
//
// Samples are made the first time they are needed (AudioSource prepares its clip when it wakes,
// so a level never synthesises mid-play) and again whenever the recipe or file changes.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/core/Asset.h"

namespace host {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

struct AudioClipRecipe {
    Waveform wave = Waveform::Sine;
    float freq = 440;                 // Hz at the start
    std::optional<float> freqEnd;     // Hz at the end, for a slide; absent: constant pitch
    float seconds = 0.2f;
    float volume = 1;                 // peak amplitude, 0 to 1
    float attack = 0.005f;            // seconds of fade-in, so the start does not click
    float release = 0.02f;            // seconds of fade-out at the end
    int seed = 1;                     // noise only: the same recipe always sounds the same

    void Fields(FieldVisitor& v) {
        v("wave", wave); v("freq", freq); v("freqEnd", freqEnd); v("seconds", seconds);
        v("volume", volume); v("attack", attack); v("release", release); v("seed", seed);
    }
    friend bool operator==(const AudioClipRecipe&, const AudioClipRecipe&) = default;
};

class AudioClip : public Asset {
    HOST_ASSET(AudioClip)
public:
    static constexpr int SAMPLE_RATE = 44100;

    std::string name;                       // empty: the last part of the asset path
    std::string file;                       // a PCM or float WAV, relative to the content root
    std::optional<AudioClipRecipe> recipe;  // used when no file is given

    void Fields(FieldVisitor& v) override { v("name", name); v("file", file); v("recipe", recipe); }
    // Synthesises or reads the samples at load, not at the first Play in the middle of a level.
    void OnLoaded() override { Prepare(); }

    static std::shared_ptr<AudioClip> FromRecipe(std::string name, const AudioClipRecipe& recipe);
    // Interleaved samples in [-1, 1].
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples, int frequency,
                                                  int channels = 1);

    std::string Name() const;
    // Seconds at pitch 1.
    float length() const;
    int frequency() const;
    int channels() const;
    // Sample frames (one per channel each).
    int samples() const;
    const std::vector<float>& Data() const;
    // False when the file could not be read (reported once in the log); the clip is then silent.
    bool IsValid() const;

    // Makes the samples now if they are not made yet.
    void Prepare() const;

private:
    struct Made {
        bool done = false;
        bool valid = false;
        std::string file;
        std::optional<AudioClipRecipe> recipe;
        std::vector<float> data;
        int frequency = SAMPLE_RATE;
        int channels = 1;
    };
    bool Stale() const;
    mutable Made made;
    bool fromSamples = false;
};

// Samples of a recipe at a sample rate (mono).
std::vector<float> SynthesiseRecipe(const AudioClipRecipe& recipe, int frequency);

}  // namespace host

HOST_ENUM_NAMES(host::Waveform, "sine", "square", "triangle", "saw", "noise");
