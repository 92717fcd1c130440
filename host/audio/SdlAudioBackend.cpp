#include "host/audio/SdlAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/audio/AudioClip.h"

namespace host {

struct SdlAudioBackend::Device {
    SDL_AudioDeviceID id = 0;
};

namespace {
int BytesPerFrame(SdlAudioBackend::SampleFormat sample) {
    return SdlAudioBackend::CHANNELS * (sample == SdlAudioBackend::SampleFormat::Float32 ? 4 : 2);
}

// A voice's frame `i` as left and right; a mono clip is heard on both sides, a clip with more
// than two channels by its first two.
void ReadFrame(const float* data, int channels, int i, float& left, float& right) {
    const float* frame = data + static_cast<std::ptrdiff_t>(i) * channels;
    left = frame[0];
    right = channels > 1 ? frame[1] : frame[0];
}
}  // namespace

SdlAudioBackend::SdlAudioBackend(const Format& wanted) {
    Configure(wanted);
    voices.reserve(VOICE_CAPACITY);
    reaped.reserve(VOICE_CAPACITY);
}

void SdlAudioBackend::Configure(const Format& wanted) {
    format = wanted;
    format.frequency = std::max(1, format.frequency);
    format.bufferFrames = std::max(1, format.bufferFrames);
    rampStep = static_cast<float>(1.0 / std::max(1.0, RAMP_SECONDS * format.frequency));
    scratch.assign(static_cast<std::size_t>(format.bufferFrames) * CHANNELS, 0.0f);
}

SdlAudioBackend::~SdlAudioBackend() {
    if (device) {
        SDL_CloseAudioDevice(device->id);  // waits for a callback that is running
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& whyNot) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        whyNot = std::string("the sound system did not start: ") + SDL_GetError();
        return nullptr;
    }
    const Format wanted;
    SDL_AudioSpec want{};
    want.freq = wanted.frequency;
    want.channels = CHANNELS;
    want.samples = static_cast<Uint16>(wanted.bufferFrames);
    want.callback = &SdlAudioBackend::Callback;
    SDL_AudioSpec have{};
    SDL_AudioDeviceID id = 0;
    // The device opens paused, so the backend can learn the format it got before any callback.
    std::unique_ptr<SdlAudioBackend> backend;
    for (const SDL_AudioFormat sample : {AUDIO_F32SYS, AUDIO_S16SYS}) {
        backend.reset(new SdlAudioBackend(wanted));
        want.userdata = backend.get();
        want.format = sample;
        // SDL converts to the hardware's own sample format and channel count; only the rate and
        // the buffer size are taken as the device offers them.
        id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
        if (id != 0) break;
    }
    if (id == 0) {
        whyNot = std::string("no sound device opened: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Format got;
    got.frequency = have.freq;
    got.sample = have.format == AUDIO_F32SYS ? SampleFormat::Float32 : SampleFormat::Int16;
    got.bufferFrames = have.samples > 0 ? have.samples : wanted.bufferFrames;
    backend->Configure(got);
    backend->device = std::make_unique<Device>(Device{id});
    if (const char* name = SDL_GetCurrentAudioDriver()) backend->driver = name;
    SDL_PauseAudioDevice(id, 0);
    return backend;
}

std::unique_ptr<AudioBackend> OpenSdlAudio(std::string& whyNot) { return SdlAudioBackend::Open(whyNot); }

void SdlAudioBackend::Apply(Voice& v, const VoiceState& state) {
    // A gain or pitch that is not a number would poison the whole mix, not just this voice.
    v.gain = std::isfinite(state.gain) ? std::max(0.0f, state.gain) : 0.0f;
    v.pitch = std::isfinite(state.pitch) ? state.pitch : 0.0f;
    v.loop = state.loop;
    v.paused = state.paused;
}

SdlAudioBackend::Voice* SdlAudioBackend::Find(VoiceId id) {
    for (auto& v : voices)
        if (v.id == id && !v.stopping) return &v;
    return nullptr;
}

void SdlAudioBackend::Start(VoiceId id, std::shared_ptr<const AudioClip> clip, double offset, const VoiceState& state) {
    Voice v;
    v.id = id;
    if (clip) {
        clip->Prepare();
        v.data = clip->Data().data();
        v.frames = clip->samples();
        v.channels = clip->channels();
        v.rate = static_cast<double>(clip->frequency()) / format.frequency;
    }
    Apply(v, state);
    v.current = v.paused ? 0.0f : v.gain;  // starts at once: a clip's own attack is kept
    if (v.frames <= 0 || v.channels <= 0 || !v.data) {
        v.ended = true;
    } else {
        // A negative pitch plays backwards, from the end.
        const double start = std::isfinite(offset) ? std::max(0.0, offset) * clip->frequency() : 0.0;
        v.position = v.pitch < 0 ? v.frames - 1 : 0;
        Advance(v, v.pitch < 0 ? -start : start);  // past the end without a loop: nothing to hear
    }
    v.clip = std::move(clip);
    {
        std::lock_guard lock(mutex);
        for (auto& old : voices)
            if (old.id == id) old.ended = true;  // the same id again replaces the voice
        Reap();
        if (!v.ended) voices.push_back(std::move(v));
        else reaped.push_back(std::move(v.clip));
    }
    ReleaseReaped();
}

void SdlAudioBackend::Update(VoiceId id, const VoiceState& state) {
    {
        std::lock_guard lock(mutex);
        if (Voice* v = Find(id)) Apply(*v, state);
        Reap();
    }
    ReleaseReaped();
}

void SdlAudioBackend::Stop(VoiceId id) {
    {
        std::lock_guard lock(mutex);
        if (Voice* v = Find(id)) v->stopping = true;
        Reap();
    }
    ReleaseReaped();
}

std::size_t SdlAudioBackend::VoiceCount() const {
    std::lock_guard lock(mutex);
    return static_cast<std::size_t>(std::count_if(voices.begin(), voices.end(), [](const Voice& v) { return !v.ended; }));
}

void SdlAudioBackend::Reap() {
    for (std::size_t i = 0; i < voices.size();) {
        if (!voices[i].ended) {
            ++i;
            continue;
        }
        reaped.push_back(std::move(voices[i].clip));
        if (i + 1 != voices.size()) voices[i] = std::move(voices.back());
        voices.pop_back();
    }
}

// Outside the lock, so the audio thread never waits on a clip being freed.
void SdlAudioBackend::ReleaseReaped() { reaped.clear(); }

void SdlAudioBackend::Callback(void* self, std::uint8_t* stream, int bytes) {
    static_cast<SdlAudioBackend*>(self)->Fill(stream, bytes);
}

// Moves a voice on by `frames` clip frames; false once a voice that does not loop has run out.
bool SdlAudioBackend::Advance(Voice& v, double frames) {
    v.position += frames;
    const double length = v.frames;
    if (v.position < length && v.position >= 0) return true;
    if (!v.loop) {
        v.ended = true;
        return false;
    }
    v.position = std::fmod(v.position, length);
    if (v.position < 0) v.position += length;
    if (v.position >= length) v.position = 0;  // fmod's rounding at the very edge
    return true;
}

void SdlAudioBackend::MixVoice(Voice& v, float* out, int frames) const {
    const double step = v.rate * v.pitch;
    const float target = v.paused || v.stopping ? 0.0f : v.gain;
    for (int f = 0; f < frames; ++f) {
        if (v.current < target) v.current = std::min(target, v.current + rampStep);
        else if (v.current > target) v.current = std::max(target, v.current - rampStep);
        if (v.current == 0.0f && target == 0.0f) {
            if (v.stopping) v.ended = true;
            // Paused: holds its place. Muted: runs on unheard, so it ends (or comes back) on time.
            else if (!v.paused) Advance(v, step * (frames - f));
            return;
        }
        if (step == 0.0) return;  // a pitch of 0 is heard as silence
        const int i = static_cast<int>(v.position);
        const float frac = static_cast<float>(v.position - i);
        float l0, r0, l1 = 0, r1 = 0;
        ReadFrame(v.data, v.channels, i, l0, r0);
        const int j = i + 1 < v.frames ? i + 1 : (v.loop ? 0 : -1);
        if (j >= 0) ReadFrame(v.data, v.channels, j, l1, r1);
        out[2 * f] += (l0 + (l1 - l0) * frac) * v.current;
        out[2 * f + 1] += (r0 + (r1 - r0) * frac) * v.current;
        if (!Advance(v, step)) return;
    }
}

void SdlAudioBackend::Fill(std::uint8_t* stream, int bytes) {
    const int frameBytes = BytesPerFrame(format.sample);
    int frames = std::max(0, bytes) / frameBytes;
    const int chunk = static_cast<int>(scratch.size() / CHANNELS);
    while (frames > 0) {
        const int n = std::min(frames, chunk);
        float* mix = scratch.data();
        std::fill(mix, mix + n * CHANNELS, 0.0f);
        {
            std::lock_guard lock(mutex);
            for (auto& v : voices)
                if (!v.ended) MixVoice(v, mix, n);
        }
        // Many loud voices together are clipped rather than wrapped round.
        if (format.sample == SampleFormat::Float32) {
            for (int s = 0; s < n * CHANNELS; ++s) {
                const float x = std::clamp(mix[s], -1.0f, 1.0f);
                std::memcpy(stream + s * sizeof(float), &x, sizeof(float));
            }
        } else {
            for (int s = 0; s < n * CHANNELS; ++s) {
                const auto x = static_cast<std::int16_t>(std::lrint(std::clamp(mix[s], -1.0f, 1.0f) * 32767.0f));
                std::memcpy(stream + s * sizeof(std::int16_t), &x, sizeof(std::int16_t));
            }
        }
        stream += n * frameBytes;
        frames -= n;
        framesMixed.fetch_add(static_cast<std::uint64_t>(n), std::memory_order_relaxed);
    }
    // A part frame at the end (SDL never asks for one) is silence.
    if (bytes > 0 && bytes % frameBytes != 0) std::memset(stream, 0, static_cast<std::size_t>(bytes % frameBytes));
}

}  // namespace host
