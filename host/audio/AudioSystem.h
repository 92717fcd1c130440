#pragma once
// The host's sound: mirrors what every AudioSource plays into a backend once per frame (gains
// follow volumes, mute and mixer parameters; voices whose clip ended or whose source went are
// stopped) and holds every voice while the application is paused.
//
//     host.AddSystem<host::AudioSystem>();                        // null backend: silent, inspectable
//     host.AddSystem<host::AudioSystem>(host::OpenSdlAudio(whyNot));  // a null one if no device opens

#include <memory>
#include <string>
#include <vector>

#include "host/audio/AudioBackend.h"
#include "host/audio/AudioSource.h"
#include "host/core/Host.h"

namespace host {

class NullAudioBackend;

class AudioSystem : public System {
public:
    AudioSystem();
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);

    AudioBackend& Backend() { return *backend; }
    // The backend when it is the null one (tests read what is playing from it), else null.
    NullAudioBackend* Null();

    void OnRender() override;
    void OnPause(bool paused) override;

    // Voices the system knows, by source.
    std::size_t VoiceCount() const { return live.size(); }

    // Called by AudioSource.
    void VoiceStarted(AudioSource& source, const AudioSource::Voice& voice);
    void VoiceEnded(VoiceId id);

private:
    struct Live {
        VoiceId id;
        Ref<AudioSource> source;
        VoiceState state;
        bool ended = false;
    };
    // A group's gain as worked out once in a pass: a mixer does not change while the system
    // mirrors the sources, and most voices share a group or two.
    struct GroupGain {
        const AudioMixer* mixer;
        const std::string* name;
        float gain;
    };
    float GainOf(const AudioMixerGroup& group);

    std::unique_ptr<AudioBackend> backend;
    std::vector<Live> live;
    std::vector<GroupGain> passGains;
    bool paused = false;
};

}  // namespace host
