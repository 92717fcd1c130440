/*
 * Registers the sound data assets with the host, lists their fields for its visitor, and finds a
 * click sound by its kind.
 */
#include "feedback/AudioData.h"

#include "host/core/ComponentRegistry.h"

namespace lancer {

HOST_REGISTER_ASSET(AudioSoundDataScriptable);
HOST_REGISTER_ASSET(AudioButtonScriptable);
HOST_REGISTER_ASSET(AudioDataScriptable);

void AudioSoundDataScriptable::Fields(host::FieldVisitor& v) {
    v("clip", clip);
    v("vloume", vloume);
    v("pitch", pitch);
}

void AudioButtonScriptable::Fields(host::FieldVisitor& v) {
    // The shared clip, volume and pitch are visited before the button's own field.
    AudioSoundDataScriptable::Fields(v);
    v("ButtonClickType", ButtonClickType);
}

AudioButtonScriptable* ButtonClickSounds::GetAudioButtonScriptableByClickType(ClickType ButtonClickTypeToCheck) const {
    for (const auto& sound : ButtonSounds) {
        // Empty slots are skipped. ButtonSounds keeps ownership of the sound returned.
        if (sound && sound->ButtonClickType == ButtonClickTypeToCheck) return sound.get();
    }
    return nullptr;
}

}  // namespace lancer
