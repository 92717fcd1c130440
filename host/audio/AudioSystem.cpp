#include "host/audio/AudioSystem.h"

#include <algorithm>

#include "host/audio/NullAudioBackend.h"

namespace host {

AudioSystem::AudioSystem() : AudioSystem(std::make_unique<NullAudioBackend>()) {}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> output) : backend(std::move(output)) {
    if (!backend) backend = std::make_unique<NullAudioBackend>();
    passGains.reserve(8);  // the groups of a game: no allocation in a frame
}

NullAudioBackend* AudioSystem::Null() { return dynamic_cast<NullAudioBackend*>(backend.get()); }

void AudioSystem::VoiceStarted(AudioSource& source, const AudioSource::Voice& voice) {
    // Held before the backend hears of it: a device would otherwise play it until the next
    // frame, and a minimised window may run none.
    if (paused) source.SetApplicationPaused(true);
    VoiceState state = source.StateOf(voice);
    backend->Start(voice.id, voice.clip, voice.head, state);
    live.push_back(Live{voice.id, Ref<AudioSource>(&source), state});
}

void AudioSystem::VoiceEnded(VoiceId id) {
    for (auto& l : live)
        if (l.id == id && !l.ended) {
            l.ended = true;
            backend->Stop(id);
        }
}

float AudioSystem::GainOf(const AudioMixerGroup& group) {
    for (const GroupGain& known : passGains)
        if (known.mixer == group.audioMixer.get() && *known.name == group.name) return known.gain;
    const float gain = group.Gain();
    passGains.push_back({group.audioMixer.get(), &group.name, gain});
    return gain;
}

void AudioSystem::OnRender() {
    passGains.clear();
    // Sources retire their finished clips first (they report back through VoiceEnded).
    for (std::size_t i = 0; i < live.size(); ++i)
        if (!live[i].ended)
            if (AudioSource* s = live[i].source.Get()) s->Prune();

    for (auto& l : live) {
        if (l.ended) continue;
        AudioSource* s = l.source.Get();
        const AudioSource::Voice* voice = nullptr;
        if (s)
            for (const auto& v : s->Voices())
                if (v.id == l.id) voice = &v;
        if (!voice) {  // the source went, or dropped the voice without a word
            l.ended = true;
            backend->Stop(l.id);
            continue;
        }
        VoiceState state = s->StateOf(*voice, GainOf(s->outputAudioMixerGroup));
        if (!(state == l.state)) {
            l.state = state;
            backend->Update(l.id, state);
        }
    }
    std::erase_if(live, [](const Live& l) { return l.ended; });
}

void AudioSystem::OnPause(bool isPaused) {
    paused = isPaused;
    for (auto& l : live)
        if (AudioSource* s = l.source.Get()) s->SetApplicationPaused(isPaused);
    OnRender();  // the backend holds (or resumes) at once, not a frame later
}

}  // namespace host
