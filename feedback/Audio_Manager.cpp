/*
 * Gives each configured sound its own audio source, then publishes the list, the mixer and the
 * button sounds through statics. Playing, stopping and volume changes work on those statics alone,
 * finding a source by its name. Awake builds and publishes; Start then applies the saved volumes.
 * Each volume change updates the slider value, the mixer and the stored preference together.
 */
#include "feedback/Audio_Manager.h"

#include <cmath>

#include "host/core/ComponentRegistry.h"
#include "host/core/Host.h"
#include "host/core/Object.h"
#include "host/prefs/PlayerPrefs.h"

namespace lancer {

HOST_REGISTER_COMPONENT(Audio_Manager);
// Statics outlive the scene, so they are cleared here; otherwise the next run would start with the
// old run's list, mixer and slider values.
HOST_RESET_AT_RUN_END([] {
    Audio_Manager::MainAudioData_static.reset();
    Audio_Manager::staticMixer.reset();
    Audio_Manager::staticAudios.clear();
    Audio_Manager::staticSoundSliderValue = 1;
    Audio_Manager::staticMusicSliderValue = 1;
});

void Audio_Variables::Fields(host::FieldVisitor& v) {
    v("name", name);
    v("clip", clip);
    v("vloume", vloume);
    v("pitch", pitch);
    v("loop", loop);
    v("awake", awake);
    v("AudioType", AudioType);
    v("source", source);
}

void Audio_Manager::Fields(host::FieldVisitor& v) {
    v("IsNonDestroyable", IsNonDestroyable);
    v("MainAudioData", MainAudioData);
    v("mixer", mixer);
    v("audioMixerForSound", audioMixerForSound);
    v("audioMixerForMusic", audioMixerForMusic);
    v("Audios", Audios);
}

void Audio_Manager::Awake() {
    // The sources must exist before the list is published: SourceOf reads them from staticAudios,
    // and in the other order its entries would have none.
    BuildSources();
    SetStaticVariables();
    if (IsNonDestroyable) gameObject().DontDestroyOnLoad();
}

// The saved volumes need staticMixer, which Awake has set by now.
void Audio_Manager::Start() { IniVolumes(); }

void Audio_Manager::BuildSources() {
    for (auto& entry : Audios) {
        auto& source = gameObject().AddComponent<host::AudioSource>();
        entry.source = &source;
        source.clip = entry.clip;
        source.volume = entry.vloume;
        source.SetPitch(entry.pitch);
        source.loop = entry.loop;
        source.playOnAwake = entry.awake;
        // An unset group leaves the source on the default output.
        source.outputAudioMixerGroup = entry.AudioType != TypeOfAudio::Sound ? audioMixerForMusic : audioMixerForSound;
        // The source became active before it had a clip; an entry that plays on activation
        // (the music) starts now that it has one.
        if (entry.awake && source.clip && source.isActiveAndEnabled()) source.Play();
    }
}

// The last manager to wake replaces what an earlier one published.
void Audio_Manager::SetStaticVariables() {
    staticMixer = mixer;
    staticAudios = Audios;
    MainAudioData_static = MainAudioData;
}

void Audio_Manager::IniVolumes() {
    // A nonzero flag means an earlier run has been here. A volume with no stored value falls back
    // to the current slider value, which is 1 after a reset.
    if (host::PlayerPrefs::GetInt(IniAudioPref, 0) != 0) {
        SetSoundValue(host::PlayerPrefs::GetFloat(SoundPref, staticSoundSliderValue));
        SetMusicValue(host::PlayerPrefs::GetFloat(MusicPref, staticMusicSliderValue));
    } else {
        // First run: the mixer keeps its authored levels until a volume is chosen.
        host::PlayerPrefs::SetInt(IniAudioPref, 1);
        host::PlayerPrefs::SetFloat(SoundPref, staticSoundSliderValue);
    }
}

namespace {
// Turns a linear volume into decibels: 1 gives 0 dB, 0.5 about -6 dB and 0.1 gives -20 dB. With no
// mixer the slider and the preference are still updated.
void ApplyVolume(float& slider, const char* parameter, const char* pref, float value) {
    slider = value;
    // The mixer clamps the decibels to its range, so 0 (minus infinity) reads as its floor.
    if (Audio_Manager::staticMixer) Audio_Manager::staticMixer->SetFloat(parameter, 20.0f * std::log10(value));
    // The linear value is stored, not the decibels, so IniVolumes can pass it through here again.
    host::PlayerPrefs::SetFloat(pref, value);
}
}  // namespace

void Audio_Manager::SetSoundValue(float SoundValue) { ApplyVolume(staticSoundSliderValue, MIXER_SFX, SoundPref, SoundValue); }

void Audio_Manager::SetMusicValue(float MusicValue) {
    ApplyVolume(staticMusicSliderValue, MIXER_MUSIC, MusicPref, MusicValue);
}

// With duplicate names the first entry wins. The result is null for an unknown name or an entry
// without a source, so callers check it.
host::AudioSource* Audio_Manager::SourceOf(NameOfAudio nameOfAudio) {
    for (auto& entry : staticAudios) {
        if (entry.name == nameOfAudio) return entry.source.Get();
    }
    return nullptr;
}

void Audio_Manager::PlaySound(NameOfAudio nameOfAudio) {
    if (auto* source = SourceOf(nameOfAudio)) source->Play();
}

void Audio_Manager::StopSound(NameOfAudio nameOfAudio) {
    if (auto* source = SourceOf(nameOfAudio)) source->Stop();
}

// Covers music as well as sounds, since both kinds are in the one list.
void Audio_Manager::StopSound_All() {
    for (auto& entry : staticAudios) {
        if (auto* source = entry.source.Get()) source->Stop();
    }
}

void Audio_Manager::PlaySound_Clip(NameOfAudio nameOfAudio, std::shared_ptr<host::AudioClip> clip, bool Check_If_Playing,
                                   float Pitch) {
    auto* source = SourceOf(nameOfAudio);
    if (!source) return;
    // Returns before anything is changed, so a sound that is already playing keeps its clip and
    // pitch.
    if (Check_If_Playing && source->isPlaying()) return;
    // A null clip means "keep the current one". A new clip and the pitch stay on the source, so a
    // later PlaySound uses them too.
    if (clip) source->clip = std::move(clip);
    source->SetPitch(Pitch);
    source->Play();
}

// Only loads the source; the caller starts it. Unlike PlaySound_Clip, a null clip inside the data
// does replace the current one.
void Audio_Manager::SetSoundDataBuyScriptable(NameOfAudio nameOfAudio,
                                              const AudioSoundDataScriptable* audioSoundDataScriptable) {
    auto* source = SourceOf(nameOfAudio);
    if (!source || !audioSoundDataScriptable) return;
    source->clip = audioSoundDataScriptable->clip;
    source->volume = audioSoundDataScriptable->vloume;
    source->SetPitch(audioSoundDataScriptable->pitch);
}

// All click kinds share the ButtonClick source, so a new click cuts off the previous one before
// its own clip, volume and pitch are loaded.
void Audio_Manager::OnClickSound(ClickType ClickTypeX) {
    StopSound(NameOfAudio::ButtonClick);
    const AudioButtonScriptable* sound =
        MainAudioData_static ? MainAudioData_static->ButtonClickSounds.GetAudioButtonScriptableByClickType(ClickTypeX)
                             : nullptr;
    // With no sound for this kind the call changes nothing, and the source plays with the settings
    // it already had.
    SetSoundDataBuyScriptable(NameOfAudio::ButtonClick, sound);
    PlaySound(NameOfAudio::ButtonClick);
}

}  // namespace lancer
