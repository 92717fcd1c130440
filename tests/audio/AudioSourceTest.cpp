// Sources: playing on the unscaled clock and stopping when the clip has run its length at the
// source's pitch, one-shots over the clip, routing through mixer groups, and what the audio
// system hands to its backend and the trace.

#include <gtest/gtest.h>

#include "host/audio/AudioSource.h"
#include "host/audio/AudioSystem.h"
#include "host/audio/NullAudioBackend.h"
#include "host/core/Time.h"
#include "tests/core/CoreTestSupport.h"

namespace {

using host::AudioClip;
using host::AudioSource;

// One frame is 10 ms, so the margins of 0.02 to 0.05 s around an expected end leave a few frames
// for rounding.
constexpr double DT = 0.01;

// Only the length is set in the recipe. The name matters too: it is the key with which tests find
// the voice in the backend.
std::shared_ptr<AudioClip> Clip(const char* name, float seconds) {
    host::AudioClipRecipe r;
    r.seconds = seconds;
    return AudioClip::FromRecipe(name, r);
}

class AudioSourceTest : public coretest::HostTest {
protected:
    AudioSourceTest() {
        Start();
        system = &H().AddSystem<host::AudioSystem>();
        backend = system->Null();
    }
    AudioSource& Source(const char* name = "Speaker") {
        return H().CreateObject(name).AddComponent<AudioSource>();
    }
    // Runs frames until `seconds` of unscaled time have passed since the test began.
    void RunTo(double seconds) {
        while (H().Clocks().unscaledTime + DT / 2 < seconds) H().Step(DT);
    }
    // Neither pointer owns anything. Both are set in the constructor, once the host has started
    // and the audio system has been added to it.
    host::AudioSystem* system = nullptr;
    host::NullAudioBackend* backend = nullptr;
};

// The expected end is 0.5 / |pitch|, the clip being half a second long; timeScale must have no
// influence on it.
struct StopCase {
    const char* name;
    float pitch;
    float timeScale;
    double ends;  // unscaled seconds after Play
};

class SourceStops : public AudioSourceTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(SourceStops, AfterClipLengthOverPitchOnTheUnscaledClock) {
    const auto& c = GetParam();
    host::Time::SetTimeScale(c.timeScale);
    auto& s = Source();
    s.clip = Clip("Half", 0.5f);
    s.SetPitch(c.pitch);
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    // The two runs bracket the end by three frames either side: at double speed the source must
    // still play at 0.22 s and be done by 0.28 s.
    RunTo(c.ends - 0.03);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(backend->Voices().size(), 1u);
    RunTo(c.ends + 0.03);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(backend->Voices().empty());
    // The first record is the start and the second the stop. A third would mean that the end was
    // reported twice.
    auto stops = trace.Records("audio");
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_EQ(stops[1]["op"], "stop");
    EXPECT_EQ(stops[1]["reason"], "ended");
}

// Backwards runs at the same speed as Normal, so only the size of the pitch counts. Frozen stops
// scaled time altogether, and the clip must end regardless.
INSTANTIATE_TEST_SUITE_P(Pitches, SourceStops,
                         ::testing::Values(StopCase{"Normal", 1, 1, 0.5}, StopCase{"Double", 2, 1, 0.25},
                                           StopCase{"Half", 0.5f, 1, 1.0}, StopCase{"Backwards", -1, 1, 0.5},
                                           StopCase{"SlowMotion", 1, 0.45f, 0.5}, StopCase{"Frozen", 1, 0, 0.5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioSourceTest, PitchChangedMidwayAppliesToTheRest) {
    auto& s = Source();
    s.clip = Clip("One", 1);
    s.Play();
    RunTo(0.5);
    // The end moves from 1.0 to 0.5 + 0.5 / 2 = 0.75 s, which the checks at 0.72 and 0.78 enclose.
    s.SetPitch(2);  // half a second of clip left, played twice as fast
    RunTo(0.72);
    EXPECT_TRUE(s.isPlaying());
    RunTo(0.78);
    EXPECT_FALSE(s.isPlaying());
    // One start in all: the new pitch goes to the running voice and does not begin another.
    EXPECT_NEAR(backend->StartedCount(), 1u, 0);
}

TEST_F(AudioSourceTest, LoopingNeverEndsAndPlayRestarts) {
    auto& s = Source();
    s.clip = Clip("Loop", 0.2f);
    s.loop = true;
    s.Play();
    // 1.1 s is five and a half turns of the 0.2 s loop, so the place within the clip is 0.1 s
    // again.
    RunTo(1.1);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.1f, 0.02f);

    auto& t = Source("Other");
    t.clip = Clip("Shot", 0.5f);
    t.Play();
    RunTo(1.4);
    // The first Play came at 1.1 s and would end at 1.6. This one moves the end to 1.9, between
    // the checks at 1.85 and 1.95.
    t.Play();  // from the start again: ends 0.5 s from now, not from the first Play
    RunTo(1.85);
    EXPECT_TRUE(t.isPlaying());
    RunTo(1.95);
    EXPECT_FALSE(t.isPlaying());
    EXPECT_TRUE(s.isPlaying());
    // Only the loop is left; the voice that the restart replaced must not linger.
    EXPECT_EQ(backend->Voices().size(), 1u);
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipWithoutReplacingIt) {
    auto& s = Source();
    auto music = Clip("Music", 2);
    s.clip = music;
    s.volume = 0.8f;
    s.Play();
    // The scale multiplies the source's volume: 0.8 * 0.5 = 0.4 for Click. Pop gives no scale and
    // keeps the full 0.8.
    s.PlayOneShot(Clip("Click", 0.1f), 0.5f);
    s.PlayOneShot(Clip("Pop", 0.3f));
    EXPECT_EQ(s.clip, music);
    H().Step(DT);
    ASSERT_EQ(backend->Voices().size(), 3u);
    EXPECT_NEAR(backend->Find("Click")->state.gain, 0.4f, 1e-6f);
    EXPECT_NEAR(backend->Find("Pop")->state.gain, 0.8f, 1e-6f);
    EXPECT_FALSE(backend->Find("Pop")->state.loop);
    // A point after Click's 0.1 s and before Pop's 0.3 s, showing that each one-shot ends on its
    // own clock.
    RunTo(0.2);
    EXPECT_FALSE(backend->Find("Click"));
    EXPECT_TRUE(backend->Find("Pop"));
    s.Stop();  // the clip and every one-shot
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(backend->Voices().empty());

    // Records follow the order of the calls, so index 1 is Click. Its volume is traced with the
    // scale already applied.
    auto records = trace.Records("audio");
    ASSERT_GE(records.size(), 3u);
    EXPECT_EQ(records[1]["clip"], "Click");
    EXPECT_EQ(records[1]["oneShot"], true);
    EXPECT_FLOAT_EQ(records[1]["volume"].get<float>(), 0.4f);
    EXPECT_EQ(records.back()["op"], "stop");
}

TEST_F(AudioSourceTest, AOneShotAloneCountsAsPlayingAndANullOneIsReported) {
    auto& s = Source();
    s.PlayOneShot(Clip("Click", 0.1f));
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.clip, nullptr);
    // A null clip must leave one log entry that names the source, and the Click already sounding
    // goes on.
    s.PlayOneShot(nullptr);
    EXPECT_EQ(log.Matching({"PlayOneShot", "Speaker"}).size(), 1u);
    RunTo(0.15);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, RoutingThroughMixerGroups) {
    auto mixer = std::make_shared<host::AudioMixer>();
    mixer->groups = {{"Master", "", 0}, {"Sfx", "Master", 0}, {"Music", "Master", 0}};
    mixer->exposedParameters = {{"SfxVolume", "Sfx", 0}, {"MusicVolume", "Music", 0}};
    auto& sfx = Source("Sfx");
    sfx.clip = Clip("Hit", 5);
    sfx.outputAudioMixerGroup = mixer->FindGroup("Sfx");
    auto& music = Source("Music");
    music.clip = Clip("Theme", 5);
    music.volume = 0.5f;
    music.outputAudioMixerGroup = mixer->FindGroup("Music");
    auto& plain = Source("Plain");
    plain.clip = Clip("Plain", 5);
    plain.volume = 0.7f;
    // Another source on the same group, and one on a group of the same name in another mixer.
    auto& step = Source("Step");
    step.clip = Clip("Step", 5);
    step.outputAudioMixerGroup = mixer->FindGroup("Sfx");
    auto other = std::make_shared<host::AudioMixer>();
    // The same group name at half gain in a second mixer: were groups matched by name alone, Far
    // would be heard at 1 and would later fall silent with the Sfx parameter.
    other->groups = {{"Sfx", "", -6.0206f}};
    auto& far = Source("Far");
    far.clip = Clip("Far", 5);
    far.outputAudioMixerGroup = other->FindGroup("Sfx");
    for (host::AudioSource* s : {&sfx, &music, &plain, &step, &far}) s->Play();
    H().Step(DT);
    EXPECT_FLOAT_EQ(backend->Find("Hit")->state.gain, 1.0f);
    EXPECT_FLOAT_EQ(backend->Find("Theme")->state.gain, 0.5f);
    EXPECT_NEAR(backend->Find("Far")->state.gain, 0.5f, 1e-4f) << "the other mixer's own group";

    // Voices already playing take on the new group gains at the next step. Hit and Step share the
    // group and both drop to 0, while Theme becomes 0.5 * 0.5 = 0.25.
    mixer->SetFloat("SfxVolume", -80);
    mixer->SetFloat("MusicVolume", -6.0206f);
    H().Step(DT);
    EXPECT_EQ(backend->Find("Hit")->state.gain, 0.0f);
    EXPECT_EQ(backend->Find("Step")->state.gain, 0.0f);
    EXPECT_NEAR(backend->Find("Far")->state.gain, 0.5f, 1e-4f);
    EXPECT_NEAR(backend->Find("Theme")->state.gain, 0.25f, 1e-4f);
    EXPECT_FLOAT_EQ(backend->Find("Plain")->state.gain, 0.7f) << "no group: the default output";

    // Muting sets the gain to 0 and leaves the voice in place, so the clip keeps its time.
    plain.mute = true;
    H().Step(DT);
    EXPECT_EQ(backend->Find("Plain")->state.gain, 0.0f);
    EXPECT_TRUE(plain.isPlaying()) << "a muted source still plays";

    // Play was called in the order sfx, music, plain, which fixes these indices. A source without
    // a group is traced with an empty group name.
    auto plays = trace.Records("audio");
    EXPECT_EQ(plays[0]["group"], "Sfx");
    EXPECT_EQ(plays[0]["source"], "Sfx");
    EXPECT_EQ(plays[1]["group"], "Music");
    EXPECT_EQ(plays[2]["group"], "");
}

TEST_F(AudioSourceTest, DisablingOrDestroyingTheSourceStopsIt) {
    auto& a = Source("A");
    a.clip = Clip("A", 5);
    a.Play();
    auto& b = Source("B");
    b.clip = Clip("B", 5);
    b.Play();
    H().Step(DT);
    // Disabling takes effect within the call: isPlaying is already false before another step has
    // run.
    a.gameObject().SetActive(false);
    EXPECT_FALSE(a.isPlaying());
    host::Destroy(b.gameObject());
    H().Step(DT);
    H().Step(DT);
    EXPECT_TRUE(backend->Voices().empty());
    EXPECT_EQ(system->VoiceCount(), 0u);
    auto records = trace.Records("audio");
    // Two starts, then one stop for each source. Each stop is recorded once, with the reason that
    // ended it.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[2]["reason"], "disabled");
    EXPECT_EQ(records[3]["reason"], "destroyed");
}

TEST_F(AudioSourceTest, PausedSourcesHoldTheirPlace) {
    auto& s = Source();
    s.clip = Clip("Clip", 0.5f);
    s.Play();
    RunTo(0.2);
    // 0.2 s have been played and 0.3 s are left. Resumed at 1.0, the clip must end at 1.3, between
    // the checks at 1.28 and 1.32.
    s.Pause();
    EXPECT_FALSE(s.isPlaying());
    RunTo(1.0);
    s.UnPause();
    EXPECT_TRUE(s.isPlaying());
    RunTo(1.28);
    EXPECT_TRUE(s.isPlaying());
    RunTo(1.32);
    EXPECT_FALSE(s.isPlaying());

    auto& t = Source("T");
    t.clip = Clip("Clip2", 0.5f);
    t.Play();
    // Kept as a time on the unscaled clock, so the same value still holds after the application's
    // pause.
    const double ends = H().Clocks().unscaledTime + 0.5;
    RunTo(1.6);
    H().NotifyPause(true);  // the application goes to the background
    // The voice is paused by the notification itself, with no step in between.
    EXPECT_TRUE(backend->Find("Clip2")->state.paused);
    // A hundred frames are a full second, twice the clip's length; had they counted, the source
    // would have ended.
    for (int i = 0; i < 100; ++i) H().Step(DT);
    EXPECT_TRUE(t.isPlaying());
    H().NotifyPause(false);
    EXPECT_FALSE(backend->Find("Clip2")->state.paused);
    // The unscaled clock stands still while the application is paused; the voice held with it.
    RunTo(ends - 0.03);
    EXPECT_TRUE(t.isPlaying());
    RunTo(ends + 0.03);
    EXPECT_FALSE(t.isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeFromContent) {
    dir.Write("data/Theme.json", R"({"type": "AudioClip", "recipe": {"wave": "triangle", "freq": 220, "seconds": 3}})");
    dir.Write("data/Mixer.json", R"({"type": "AudioMixer", "groups": [{"name": "Master"}, {"name": "Music", "parent": "Master"}],
        "exposedParameters": [{"name": "MusicVolume", "group": "Music", "value": -6.0206}]})");
    // Audio leaves playOnAwake out and must start by itself; Quiet turns it off. The expected gain
    // is the volume 0.5 times the group's 0.5 from -6.0206 dB.
    H().Content().BuildFromText(R"({"objects": [
        {"name": "Audio", "components": [{"type": "AudioSource", "clip": {"asset": "data/Theme"}, "loop": true,
            "volume": 0.5, "pitch": 1.5, "outputAudioMixerGroup": {"audioMixer": {"asset": "data/Mixer"}, "name": "Music"}}]},
        {"name": "Quiet", "components": [{"type": "AudioSource", "clip": {"asset": "data/Theme"}, "playOnAwake": false}]}]})",
                                "scene");
    // The message after the check is evaluated only when the check fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    auto& s = Get<AudioSource>("Audio");
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FALSE(Get<AudioSource>("Quiet").isPlaying());
    H().Step(DT);
    auto* v = backend->Find("Theme");
    ASSERT_TRUE(v);
    EXPECT_NEAR(v->state.gain, 0.25f, 1e-4f);
    EXPECT_FLOAT_EQ(v->state.pitch, 1.5f);
    EXPECT_TRUE(v->state.loop);
    ASSERT_EQ(backend->Voices().size(), 1u);
}

// With no audio system added, the source must still count its own time: 5 frames are 0.05 s of a
// 0.1 s clip, 12 frames are 0.12 s.
TEST(AudioSourceAlone, KeepsTimeWithoutAnAudioSystem) {
    host::Host h;
    auto& s = h.CreateObject("Lonely").AddComponent<AudioSource>();
    s.clip = Clip("Short", 0.1f);
    s.Play();
    for (int i = 0; i < 5; ++i) h.Step(DT);
    EXPECT_TRUE(s.isPlaying());
    for (int i = 0; i < 7; ++i) h.Step(DT);
    EXPECT_FALSE(s.isPlaying());
}

}  // namespace
