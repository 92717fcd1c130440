#pragma once
// A sound output that plays nothing and remembers what would be heard.

#include <cstddef>
#include <map>
#include <string>

#include "host/audio/AudioBackend.h"

namespace host {

class NullAudioBackend : public AudioBackend {
public:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double offset = 0;
        VoiceState state;
    };

    void Start(VoiceId id, std::shared_ptr<const AudioClip> clip, double offset, const VoiceState& state) override;
    void Update(VoiceId id, const VoiceState& state) override;
    void Stop(VoiceId id) override;

    const std::map<VoiceId, Voice>& Voices() const { return voices; }
    // The voice playing a clip of that name, or null.
    const Voice* Find(const std::string& clipName) const;
    std::size_t StartedCount() const { return started; }

private:
    std::map<VoiceId, Voice> voices;
    std::size_t started = 0;
};

}  // namespace host
