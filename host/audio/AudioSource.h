#pragma once
// A sound emitter on an object. It plays its clip (and any number of one-shots over it) on the
// unscaled clock: a clip that does not loop ends by itself once length / |pitch| seconds of real
// time have passed, whatever the time scale. Disabling or destroying the source stops it.
//
// The source keeps its own playback state, so `isPlaying` is right with or without a sound
// output; the AudioSystem mirrors the voices into its backend each frame.

#include <memory>
#include <string>
#include <vector>

#include "host/audio/AudioBackend.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioMixer.h"
#include "host/core/Component.h"

namespace host {

class AudioSystem;

class AudioSource : public Component {
    HOST_COMPONENT(AudioSource)
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;  // 0 to 1; values outside are heard clamped
    bool loop = false;
    bool playOnAwake = true;  // play each time the source becomes active and enabled
    bool mute = false;
    AudioMixerGroup outputAudioMixerGroup;  // empty: the default output

    float pitch() const { return pitchValue; }
    // Takes effect at once for everything the source is playing.
    void SetPitch(float pitch);

    // Plays `clip` from its start (restarting it if it is playing) and resumes a paused source.
    void Play();
    // Plays another clip once over whatever the source plays, at volume × volumeScale; the
    // source's own clip is not changed.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);
    // Stops the clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    // Something is audible or would be: false once every voice has ended, and while paused.
    bool isPlaying() const;
    // Seconds into `clip` of the playing clip (0 when it does not play).
    float time() const;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnValidate() override;

    // ---- for the AudioSystem ----
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<AudioClip> clip;
        float volumeScale = 1;
        bool oneShot = false;
        double head = 0;   // seconds into the clip at `since`
        double since = 0;  // unscaled time of the last rebase
    };
    const std::vector<Voice>& Voices() const { return voices; }
    bool HasVoice(VoiceId id) const;
    VoiceState StateOf(const Voice& voice) const;
    // The same with the gain of `outputAudioMixerGroup` already known.
    VoiceState StateOf(const Voice& voice, float groupGain) const;
    // Retires the voices whose clip has ended.
    void Prune();
    // The application was paused: every voice holds its place until it resumes.
    void SetApplicationPaused(bool paused);

private:
    double Now() const;
    double Head(const Voice& voice, double now) const;
    bool Ended(const Voice& voice, double now) const;
    bool Frozen() const { return userPaused || appPaused; }
    void Rebase(double now);
    void StartVoice(std::shared_ptr<AudioClip> voiceClip, float volumeScale, bool oneShot);
    // Stops every voice; a trace record with `reason` when something was playing.
    void Halt(const char* reason, bool tellSystem);
    AudioSystem* System() const;
    std::string GroupName() const;

    float pitchValue = 1;
    std::vector<Voice> voices;
    bool userPaused = false;
    bool appPaused = false;
};

}  // namespace host
