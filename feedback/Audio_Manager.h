#pragma once
// The game's named sounds and its two volumes. Each named sound gets a source of its own on the
// manager's object, routed to the effects or the music group of the mixer; the sound and music
// volumes are kept in the preference store and applied to the mixer's exposed parameters in
// decibels. Most of it is class-wide, so buttons and settings screens reach it without a
// reference; it holds the data of the most recently created manager.

#include <memory>
#include <string>
#include <vector>

#include "feedback/AudioData.h"
#include "host/audio/AudioMixer.h"
#include "host/audio/AudioSource.h"
#include "host/core/Component.h"

namespace lancer {

enum class NameOfAudio { ButtonClick };
enum class TypeOfAudio { Sound, Music };

}  // namespace lancer

HOST_ENUM_NAMES(lancer::NameOfAudio, "ButtonClick");
HOST_ENUM_NAMES(lancer::TypeOfAudio, "Sound", "Music");

namespace lancer {

struct Audio_Variables {
    NameOfAudio name = NameOfAudio::ButtonClick;
    std::shared_ptr<host::AudioClip> clip;
    float vloume = 1;
    float pitch = 1;
    bool loop = false;
    bool awake = false;
    TypeOfAudio AudioType = TypeOfAudio::Sound;
    host::Ref<host::AudioSource> source;  // made when the manager is created

    void Fields(host::FieldVisitor& v);
};

class Audio_Manager final : public host::Component {
    HOST_COMPONENT(Audio_Manager)
public:
    static constexpr const char* IniAudioPref = "_IniAudioPref";
    static constexpr const char* SoundPref = "_Sound";
    static constexpr const char* MusicPref = "_Music";
    static constexpr const char* MIXER_MUSIC = "MusicVolume";
    static constexpr const char* MIXER_SFX = "SfxVolume";
    // The quietest volume the settings store: 20·log10 of it is the mixer's floor, -80 dB.
    static constexpr float SILENT = 0.0001f;

    bool IsNonDestroyable = true;
    std::shared_ptr<AudioDataScriptable> MainAudioData;
    std::shared_ptr<host::AudioMixer> mixer;
    host::AudioMixerGroup audioMixerForSound;
    host::AudioMixerGroup audioMixerForMusic;
    std::vector<Audio_Variables> Audios;

    static inline std::shared_ptr<AudioDataScriptable> MainAudioData_static;
    static inline std::shared_ptr<host::AudioMixer> staticMixer;
    static inline std::vector<Audio_Variables> staticAudios;
    static inline float staticSoundSliderValue = 1;
    static inline float staticMusicSliderValue = 1;

    void Fields(host::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;

    static void IniVolumes();
    static void SetSoundValue(float SoundValue);
    static void SetMusicValue(float MusicValue);

    static void PlaySound(NameOfAudio nameOfAudio);
    static void StopSound(NameOfAudio nameOfAudio);
    static void StopSound_All();
    static void PlaySound_Clip(NameOfAudio nameOfAudio, std::shared_ptr<host::AudioClip> clip, bool Check_If_Playing,
                               float Pitch);
    static void SetSoundDataBuyScriptable(NameOfAudio nameOfAudio, const AudioSoundDataScriptable* audioSoundDataScriptable);
    static void OnClickSound(ClickType ClickTypeX);

private:
    void BuildSources();
    void SetStaticVariables();
    // The source of the first entry of that name, or null (absent, or its source is gone).
    static host::AudioSource* SourceOf(NameOfAudio nameOfAudio);
};

}  // namespace lancer
