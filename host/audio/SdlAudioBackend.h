#pragma once
// The sound card: an SDL audio device that mixes every voice the AudioSystem starts. Each voice
// plays its clip's samples at its gain (the source's volume times its mixer groups, already
// worked out by the system), at its pitch by resampling (a negative pitch plays backwards),
// looping or not, and holds its place while paused. Gain changes, pauses and stops glide over a
// few milliseconds so that nothing clicks.
//
// Threads: Start, Update and Stop come from the main thread; SDL calls Fill from its audio
// thread. Both meet under one short lock held while a buffer is mixed; Fill never allocates,
// and a voice's clip is only ever released on the main thread.
//
//     std::string whyNot;
//     auto sound = host::OpenSdlAudio(whyNot);   // null, with the reason, when no device opens
//     host.AddSystem<host::AudioSystem>(std::move(sound));  // a null backend stands in for none
//
// SDL_AUDIODRIVER=dummy opens a device that plays into nothing, at real-time pace, where a
// machine has no sound card.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "host/audio/AudioBackend.h"

namespace host {

class SdlAudioBackend final : public AudioBackend {
public:
    enum class SampleFormat { Float32, Int16 };
    struct Format {
        int frequency = 48000;  // frames per second
        SampleFormat sample = SampleFormat::Float32;
        int bufferFrames = 512;  // frames mixed per pass
    };
    static constexpr int CHANNELS = 2;  // always stereo out
    // Voices held at once before the table has to grow.
    static constexpr std::size_t VOICE_CAPACITY = 256;
    // How long a change of gain, a pause or a stop takes to settle.
    static constexpr double RAMP_SECONDS = 0.004;

    // Opens the default output device (float stereo near 48 kHz, or 16-bit when float is
    // refused) and starts it. Null, with a sentence for the user in `whyNot`, when SDL's audio
    // does not start or no device opens.
    static std::unique_ptr<SdlAudioBackend> Open(std::string& whyNot);
    // A mixer with no device: its owner pulls the samples through Fill (tests, offline mixing).
    explicit SdlAudioBackend(const Format& format);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void Start(VoiceId id, std::shared_ptr<const AudioClip> clip, double offset, const VoiceState& state) override;
    void Update(VoiceId id, const VoiceState& state) override;
    void Stop(VoiceId id) override;

    // Mixes the next `bytes` bytes of interleaved stereo in the device's format into `stream`
    // (replacing what is there). The device's callback; any one thread at a time.
    void Fill(std::uint8_t* stream, int bytes);

    const Format& DeviceFormat() const { return format; }
    // The SDL driver playing the device ("pulseaudio", "alsa", "dummy"); empty without a device.
    const std::string& DriverName() const { return driver; }
    // Voices still held, fading ones included (main thread).
    std::size_t VoiceCount() const;
    // Frames mixed so far: a device that plays keeps this rising.
    std::uint64_t FramesMixed() const { return framesMixed.load(std::memory_order_relaxed); }

private:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const AudioClip> clip;  // keeps the samples alive; released on the main thread
        const float* data = nullptr;
        int frames = 0;
        int channels = 1;
        double rate = 1;      // clip frames per device frame at pitch 1
        double position = 0;  // in clip frames
        float gain = 0;       // what the system asks for
        float current = 0;    // what is heard now, gliding towards the target
        float pitch = 1;
        bool loop = false;
        bool paused = false;
        bool stopping = false;  // fading out, then ended
        bool ended = false;     // nothing more to hear; the main thread drops it
    };
    struct Device;

    static void Callback(void* self, std::uint8_t* stream, int bytes);
    void Configure(const Format& format);
    static bool Advance(Voice& v, double frames);
    void MixVoice(Voice& v, float* out, int frames) const;
    Voice* Find(VoiceId id);
    // Drops the voices that ended (lock held); their clips are released after the lock.
    void Reap();
    void ReleaseReaped();
    static void Apply(Voice& v, const VoiceState& state);

    Format format;
    float rampStep = 1;  // set by Configure  // gain change per frame
    std::string driver;
    std::unique_ptr<Device> device;

    mutable std::mutex mutex;  // guards `voices`
    std::vector<Voice> voices;
    std::vector<float> scratch;  // the audio thread's mix buffer, sized once
    std::vector<std::shared_ptr<const AudioClip>> reaped;  // main thread only
    std::atomic<std::uint64_t> framesMixed{0};
};

// The factory the window shell calls: the device backend, or null with the reason.
std::unique_ptr<AudioBackend> OpenSdlAudio(std::string& whyNot);

}  // namespace host
