#pragma once
// What the audio system asks of a sound output. The system decides what plays, at which gain and
// pitch; a backend only makes it heard. NullAudioBackend keeps the voices for tests and headless
// runs; a device backend (SDL) mixes the same voices into the sound card.

#include <cstdint>
#include <memory>

namespace host {

class AudioClip;

using VoiceId = std::uint64_t;

// How a voice is to be heard now.
struct VoiceState {
    float gain = 1;  // linear: source volume times the gains of its mixer groups; 0 when muted
    float pitch = 1;
    bool loop = false;
    bool paused = false;
    friend bool operator==(const VoiceState&, const VoiceState&) = default;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // `offset`: seconds into the clip at which to begin.
    virtual void Start(VoiceId id, std::shared_ptr<const AudioClip> clip, double offset, const VoiceState& state) = 0;
    virtual void Update(VoiceId id, const VoiceState& state) = 0;
    virtual void Stop(VoiceId id) = 0;
};

}  // namespace host
