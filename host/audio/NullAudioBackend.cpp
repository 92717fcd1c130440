/*
 * Keeps a map of voices by id that changes only through Start, Update and Stop, so a finished clip
 * stays listed until it is stopped.
 */
#include "host/audio/NullAudioBackend.h"

#include "host/audio/AudioClip.h"

namespace host {

void NullAudioBackend::Start(VoiceId id, std::shared_ptr<const AudioClip> clip, double offset, const VoiceState& state) {
    voices[id] = Voice{std::move(clip), offset, state};
    // Counts every start, including one that replaces an entry with the same id.
    ++started;
}

void NullAudioBackend::Update(VoiceId id, const VoiceState& state) {
    // Uses find because operator[] would add an entry without a clip for an unknown id.
    auto it = voices.find(id);
    if (it != voices.end()) it->second.state = state;
}

void NullAudioBackend::Stop(VoiceId id) { voices.erase(id); }

const NullAudioBackend::Voice* NullAudioBackend::Find(const std::string& clipName) const {
    // The map is ordered by id, so the lowest id wins when several voices play the clip.
    for (const auto& [id, v] : voices)
        if (v.clip && v.clip->Name() == clipName) return &v;
    return nullptr;
}

}  // namespace host
