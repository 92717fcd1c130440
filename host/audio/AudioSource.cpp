/*
 * Works out where each voice is by arithmetic on the unscaled clock: the position stored at the
 * last rebase plus the time since then times the absolute pitch. Play and PlayOneShot go through
 * StartVoice, which records the voice here and then tells the AudioSystem if there is one. A
 * voice's end is not signalled but computed, and Prune removes the voices found to have ended.
 * SetPitch and the pause methods rebase before they change anything, because Head applies the
 * current pitch and pause flags to the whole stretch since the last rebase.
 */
#include "host/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "host/audio/AudioSystem.h"
#include "host/core/ComponentRegistry.h"
#include "host/core/Host.h"
#include "host/core/Log.h"
#include "host/core/Trace.h"

namespace host {

HOST_REGISTER_COMPONENT(AudioSource);

namespace {
// Shared by all sources, since the system and its backend tell voices apart by id alone.
VoiceId nextVoiceId = 1;
HOST_RESET_AT_RUN_END([] { nextVoiceId = 1; });

std::string ClipName(const std::shared_ptr<AudioClip>& clip) { return clip ? clip->Name() : std::string(); }
}  // namespace

void AudioSource::Fields(FieldVisitor& v) {
    v("clip", clip);
    v("volume", volume);
    v("pitch", pitchValue);
    v("loop", loop);
    v("playOnAwake", playOnAwake);
    v("mute", mute);
    v("outputAudioMixerGroup", outputAudioMixerGroup);
}

void AudioSource::OnValidate() {
    if (clip) clip->Prepare();
    Rebase(Now());  // a pitch written from outside applies from now on
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Halt(gameObject().IsDestroying() ? "destroyed" : "disabled", true); }

// Normally OnDisable has stopped everything already. A source destroyed while disabled has
// nothing left; the system notices voices that vanish without a word in any case.
void AudioSource::OnDestroy() { Halt("destroyed", false); }

double AudioSource::Now() const { return host().Clocks().unscaledTime; }

AudioSystem* AudioSource::System() const { return host().GetSystem<AudioSystem>(); }

std::string AudioSource::GroupName() const {
    return outputAudioMixerGroup ? outputAudioMixerGroup.name : std::string();
}

double AudioSource::Head(const Voice& voice, double now) const {
    // A held voice ignores the clock, so its `since` goes stale until the next Rebase.
    if (Frozen()) return voice.head;
    // With head 1, since 10, now 13 and pitch -2 this gives 1 + 3 * 2 = 7.
    return voice.head + (now - voice.since) * std::abs(pitchValue);
}

bool AudioSource::Ended(const Voice& voice, double now) const {
    // Also guards the clip access below.
    if (!voice.clip) return true;
    // Reads the live `loop` flag: clearing it on a voice 5 seconds into a 2 second clip ends that
    // voice at once.
    if (!voice.oneShot && loop) return false;
    return Head(voice, now) >= voice.clip->length();
}

void AudioSource::Rebase(double now) {
    for (auto& v : voices) {
        v.head = Head(v, now);
        v.since = now;
    }
}

void AudioSource::SetPitch(float pitch) {
    if (pitch == pitchValue) return;
    // Banks the elapsed time at the old pitch. After 4 seconds at pitch 1, a change to 2 continues
    // from 4; without this the head would jump to 8.
    Rebase(Now());
    pitchValue = pitch;
}

bool AudioSource::HasVoice(VoiceId id) const {
    return std::any_of(voices.begin(), voices.end(), [id](const Voice& v) { return v.id == id; });
}

VoiceState AudioSource::StateOf(const Voice& voice) const { return StateOf(voice, outputAudioMixerGroup.Gain()); }

VoiceState AudioSource::StateOf(const Voice& voice, float groupGain) const {
    VoiceState s;
    // Only `volume` is capped at 1: volume 1.5, scale 0.5 and group gain 0.5 give 0.25. Muting
    // zeroes the gain but leaves the head running, so a muted clip still ends on time.
    s.gain = mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f) * voice.volumeScale * groupGain;
    s.pitch = pitchValue;
    s.loop = !voice.oneShot && loop;
    s.paused = Frozen();
    return s;
}

bool AudioSource::isPlaying() const {
    // Only the source's own pause counts here; under an application pause, unfinished voices still
    // report as playing.
    if (userPaused) return false;
    const double now = Now();
    return std::any_of(voices.begin(), voices.end(), [&](const Voice& v) { return !Ended(v, now); });
}

float AudioSource::time() const {
    const double now = Now();
    for (const auto& v : voices) {
        if (v.oneShot || Ended(v, now)) continue;
        const double len = v.clip->length();
        const double head = Head(v, now);
        // The head of a looping voice grows past the clip's length, so 7 seconds into a 3 second
        // clip reads as 1. The length check avoids fmod by zero, which is not a number.
        return static_cast<float>(len > 0 ? std::fmod(head, len) : 0.0);
    }
    return 0;
}

void AudioSource::Prune() {
    const double now = Now();
    AudioSystem* system = nullptr;
    bool looked = false;
    for (auto it = voices.begin(); it != voices.end();) {
        if (!Ended(*it, now)) {
            ++it;
            continue;
        }
        if (auto* t = Trace::Recording())
            t->Emit("audio", {{"op", "stop"}, {"source", gameObject().Path()}, {"clip", ClipName(it->clip)},
                              {"reason", "ended"}});
        // Looked up at most once, and only when some voice has ended.
        if (!looked) { system = System(); looked = true; }
        if (system) system->VoiceEnded(it->id);
        it = voices.erase(it);
    }
}

void AudioSource::StartVoice(std::shared_ptr<AudioClip> voiceClip, float volumeScale, bool oneShot) {
    voiceClip->Prepare();
    Voice v;
    v.id = nextVoiceId++;
    v.clip = std::move(voiceClip);
    v.volumeScale = volumeScale;
    v.oneShot = oneShot;
    v.since = Now();
    // Copied, not moved, because the trace below still reads `v.clip`.
    voices.push_back(v);
    if (auto* t = Trace::Recording()) {
        nlohmann::json record{{"op", "play"}, {"source", gameObject().Path()}, {"clip", v.clip->Name()},
                              {"group", GroupName()}, {"volume", volume * volumeScale}, {"pitch", pitchValue}};
        if (oneShot) record["oneShot"] = true;
        if (!oneShot && loop) record["loop"] = true;
        t->Emit("audio", std::move(record));
    }
    // Comes after the push because the system may call SetApplicationPaused on this source, which
    // has to rebase the new voice too.
    if (auto* system = System()) system->VoiceStarted(*this, voices.back());
}

void AudioSource::Play() {
    Prune();
    Rebase(Now());  // before unpausing, so the paused time is not counted as played
    userPaused = false;
    // Play restarts the clip: the voice it had goes without a stop of its own.
    if (auto it = std::find_if(voices.begin(), voices.end(), [](const Voice& v) { return !v.oneShot; });
        it != voices.end()) {
        if (auto* system = System()) system->VoiceEnded(it->id);
        voices.erase(it);
    }
    // With no clip set, Play has still ended the previous voice.
    if (!clip) return;
    StartVoice(clip, 1, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Warning("PlayOneShot was called with no clip on " + gameObject().Path());
        return;
    }
    Prune();
    // Leaves `userPaused` alone, so a one-shot started on a paused source waits at its beginning
    // until the source resumes.
    StartVoice(std::move(oneShot), std::max(0.0f, volumeScale), true);
}

void AudioSource::Halt(const char* reason, bool tellSystem) {
    // Voices that had already run out are traced as "ended" rather than under this halt's reason.
    if (tellSystem) Prune();
    // Cleared even when nothing is playing, so a pause does not outlive a stop.
    userPaused = false;
    if (voices.empty()) return;
    if (auto* t = Trace::Recording()) {
        const Voice& first = voices.front();
        nlohmann::json record{{"op", "stop"}, {"source", gameObject().Path()}, {"clip", ClipName(first.clip)}};
        if (reason) record["reason"] = reason;
        t->Emit("audio", std::move(record));
    }
    if (tellSystem)
        if (auto* system = System())
            for (const auto& v : voices) system->VoiceEnded(v.id);
    voices.clear();
}

void AudioSource::Stop() { Halt(nullptr, true); }

// Rebasing before the flag changes counts the time up to now as played (when pausing) or as
// held (when resuming).
void AudioSource::Pause() {
    Rebase(Now());
    userPaused = true;
}

void AudioSource::UnPause() {
    Rebase(Now());
    userPaused = false;
}

void AudioSource::SetApplicationPaused(bool paused) {
    // Repeating the same value is harmless: a rebase moves `since` and `head` together, leaving
    // the position unchanged.
    Rebase(Now());
    appPaused = paused;
}

}  // namespace host
