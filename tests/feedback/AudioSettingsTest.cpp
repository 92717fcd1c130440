// Sound: the named sources and their routing, the stored volumes on the first and later runs,
// the settings toggle, and the click sound chosen by the button's kind.

#include <gtest/gtest.h>

#include "feedback/Audio_Manager.h"
#include "feedback/Audio_OnClick.h"
#include "feedback/VolumeSettings.h"
#include "tests/feedback/FeedbackFixture.h"

namespace {

using host::PlayerPrefs;
using lancer::Audio_Manager;
using lancer::ClickType;
using lancer::NameOfAudio;

// The manager with a click entry and a music entry that plays on activation, button sounds for
// two kinds, and a settings screen with the volume toggle and two buttons that click.
const char* SCENE = R"({"objects": [
  {"name": "Audio", "components": [{"type": "Audio_Manager",
     "mixer": {"asset": "data/Mixer"},
     "audioMixerForSound": {"audioMixer": {"asset": "data/Mixer"}, "name": "Sfx"},
     "audioMixerForMusic": {"audioMixer": {"asset": "data/Mixer"}, "name": "Music"},
     "MainAudioData": {"asset": "data/AudioData"},
     "Audios": [
       {"name": "ButtonClick", "clip": {"asset": "data/sounds/Tap"}, "AudioType": "Sound"},
       {"name": "ButtonClick", "clip": {"asset": "data/sounds/Theme"}, "AudioType": "Music", "loop": true, "awake": true}
     ]}]},
  {"name": "Settings", "components": [{"type": "VolumeSettings",
     "VolumeBtnOn": {"ref": "Settings/On", "component": "Button"},
     "VolumeBtnOff": {"ref": "Settings/Off", "component": "Button"}}],
   "children": [
     {"name": "On", "components": [{"type": "Button"}]},
     {"name": "Off", "components": [{"type": "Button"}]}
   ]},
  {"name": "BackButton", "components": [{"type": "Button"}, {"type": "Audio_OnClick", "ClickSoundTypeIs": "BackBtn"}]},
  {"name": "PlayButton", "components": [{"type": "Button"}, {"type": "Audio_OnClick", "ClickSoundTypeIs": "PlayBtn"}]},
  {"name": "ShopButton", "components": [{"type": "Button"}, {"type": "Audio_OnClick", "ClickSoundTypeIs": "LightBuy"}]}
]})";

// Writes the button sounds and the audio data before a test calls Run, since the scene refers to
// them by path. The helpers that read sources or mixer parameters go through the static members of
// Audio_Manager, so they need a scene with a manager to have run first.
class AudioSettings : public FeedbackTest {
protected:
    AudioSettings() {
        dir.Write("data/BackSound.json",
                  R"({"type": "AudioButtonScriptable", "clip": {"asset": "data/sounds/Back"}, "vloume": 0.5, "pitch": 1.5, "ButtonClickType": "BackBtn"})");
        // Leaves out the pitch, so a click with this sound shows the default of 1 after one that
        // was played at 1.5.
        dir.Write("data/PlaySound.json",
                  R"({"type": "AudioButtonScriptable", "clip": {"asset": "data/sounds/Play"}, "vloume": 0.7, "ButtonClickType": "PlayBtn"})");
        dir.Write("data/AudioData.json", R"({"type": "AudioDataScriptable", "ButtonClickSounds": {"ButtonSounds": [
            {"asset": "data/BackSound"}, {"asset": "data/PlaySound"}]}})");
    }
    float Parameter(const char* name) {
        float value = 999;
        // The mixer is tested first, so a missing one fails the expectation and is not
        // dereferenced. value starts at 999, which no test expects.
        EXPECT_TRUE(Audio_Manager::staticMixer && Audio_Manager::staticMixer->GetFloat(name, value)) << name;
        return value;
    }
    // Both entries in the scene share the name ButtonClick, so they are told apart by their
    // position in Audios: 0 is the click, 1 the music.
    host::AudioSource& ClickSource() { return *Audio_Manager::staticAudios.at(0).source.Get(); }
    host::AudioSource& MusicSource() { return *Audio_Manager::staticAudios.at(1).source.Get(); }
    // Reads the object's own flag, which does not tell whether its parents are active.
    bool Shown(const char* path) { return Find(path).activeSelf(); }
    void Click(const char* path) { Get<host::Button>(path).onClick.Invoke(); }
};

TEST_F(AudioSettings, FirstRunStoresDefaultsAndLeavesTheMixerAuthoredThenLaterRunsApplyThem) {
    // With nothing stored yet, this run writes the marker and the sound volume but stores no music
    // volume and leaves the mixer at its authored -6 and -12 dB.
    Run(SCENE);
    EXPECT_EQ(PlayerPrefs::GetInt("_IniAudioPref"), 1);
    // The fallback of -1 cannot be mistaken for a stored volume, so a missing key fails the check.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("_Sound", -1), 1.0f);
    EXPECT_FALSE(PlayerPrefs::HasKey("_Music"));
    EXPECT_FLOAT_EQ(Parameter("SfxVolume"), -6);
    EXPECT_FLOAT_EQ(Parameter("MusicVolume"), -12);

    // The preferences survive into this second run, which now applies them. A volume of 1 is 0 dB,
    // as 20 * log10(1) = 0, and the missing music volume is taken as 1 and stored.
    Run(SCENE);
    EXPECT_FLOAT_EQ(Parameter("SfxVolume"), 0);
    EXPECT_FLOAT_EQ(Parameter("MusicVolume"), 0);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("_Music", -1), 1.0f);
}

TEST_F(AudioSettings, SourcesAreBuiltFromTheEntriesAndRoutedByKind) {
    Run(SCENE);
    ASSERT_EQ(Audio_Manager::staticAudios.size(), 2u);
    EXPECT_EQ(ClickSource().outputAudioMixerGroup.name, "Sfx");
    EXPECT_EQ(MusicSource().outputAudioMixerGroup.name, "Music");
    EXPECT_TRUE(MusicSource().loop);
    // The music entry has "awake" set and the click entry does not, which is why just one of them
    // plays before any click.
    EXPECT_TRUE(MusicSource().isPlaying()) << "an entry that plays on activation starts with its clip";
    EXPECT_FALSE(ClickSource().isPlaying());
    // The manager's object outlives a scene change, so its sources remain usable in later scenes.
    EXPECT_TRUE(Find("Audio").SurvivesSceneLoad());
}

TEST_F(AudioSettings, TogglingTheVolumeSilencesBothGroupsAndShowsOnlyTheButtonThatUndoesIt) {
    Run(SCENE);
    // Sound is on at first, so the button that turns it off is the one to show.
    EXPECT_FALSE(Shown("Settings/On"));
    EXPECT_TRUE(Shown("Settings/Off"));

    Click("Settings/Off");
    // Silence is stored as 0.0001, not 0, because the logarithm of 0 has no finite value: 20 *
    // log10(0.0001) = -80 dB.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("_Sound"), 0.0001f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("_Music"), 0.0001f);
    EXPECT_NEAR(Parameter("SfxVolume"), -80, 1e-3);
    EXPECT_NEAR(Parameter("MusicVolume"), -80, 1e-3);
    // VolumeIs is true when the sound is silenced, so it goes together with the On button being
    // shown.
    EXPECT_TRUE(Get<lancer::VolumeSettings>("Settings").VolumeIs);
    EXPECT_TRUE(Shown("Settings/On"));
    EXPECT_FALSE(Shown("Settings/Off"));

    Click("Settings/On");
    EXPECT_FLOAT_EQ(Parameter("SfxVolume"), 0);
    EXPECT_FALSE(Shown("Settings/On"));
    EXPECT_TRUE(Shown("Settings/Off"));
}

struct StoredMusic {
    const char* name;
    float music;
    bool off;
};

class StoredMusicVolume : public AudioSettings, public ::testing::WithParamInterface<StoredMusic> {};

TEST_P(StoredMusicVolume, OnlyTheMusicVolumeDecidesWhatTheToggleShows) {
    // With the marker already set, the manager treats this as a later run and applies the stored
    // values instead of writing defaults.
    PlayerPrefs::SetInt("_IniAudioPref", 1);
    PlayerPrefs::SetFloat("_Sound", 1);  // the sound volume never decides
    PlayerPrefs::SetFloat("_Music", GetParam().music);
    // The settings screen opens after the manager has applied the stored volumes, as the game
    // area's screen does after the splash scene's manager started.
    std::string scene = SCENE;
    // 20 is the exact length of the text searched for, so the two must change together. If the
    // scene text is edited and the search fails, replace throws instead of quietly testing the
    // wrong scene.
    scene.replace(scene.find(R"({"name": "Settings",)"), 20, R"({"name": "Settings", "active": false,)");
    Run(scene);
    // Activated after Run, so the toggle picks its state from volumes the manager has already
    // applied.
    Find("Settings").SetActive(true);
    EXPECT_EQ(Get<lancer::VolumeSettings>("Settings").VolumeIs, GetParam().off);
    EXPECT_EQ(Shown("Settings/On"), GetParam().off);
}

// The limit includes 0.0001 itself: that value and 0 count as off, while 0.00011 already counts as
// on.
INSTANTIATE_TEST_SUITE_P(Values, StoredMusicVolume,
                         ::testing::Values(StoredMusic{"ExactlySilent", 0.0001f, true},
                                           StoredMusic{"JustAbove", 0.00011f, false}, StoredMusic{"Zero", 0, true},
                                           StoredMusic{"Full", 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioSettings, ClickSoundTakesTheButtonKindsDataAndStopsThePreviousClick) {
    Run(SCENE);
    Click("BackButton");
    // Both clicks use this one source, so the reference stays good and each click overwrites the
    // clip, volume and pitch of the last.
    auto& click = ClickSource();
    ASSERT_TRUE(click.clip);
    EXPECT_EQ(click.clip->AssetPath(), "data/sounds/Back");
    EXPECT_FLOAT_EQ(click.volume, 0.5f);
    EXPECT_FLOAT_EQ(click.pitch(), 1.5f);
    EXPECT_TRUE(click.isPlaying());

    // Drops the records of the first click, so that index 0 below is the first operation caused by
    // the second.
    trace.ClearRecords();
    Click("PlayButton");
    EXPECT_EQ(click.clip->AssetPath(), "data/sounds/Play");
    EXPECT_FLOAT_EQ(click.pitch(), 1.0f);
    auto records = trace.Records("audio");
    // Fatal, because the next lines index into the records.
    ASSERT_GE(records.size(), 2u);
    EXPECT_EQ(records[0]["op"], "stop") << "the first click is stopped before the second starts";
    EXPECT_EQ(records[1]["op"], "play");

    // A kind with no sound of its own keeps the last click's data and still plays.
    click.Stop();
    // The source was stopped just before, so isPlaying below can be true only through this click.
    Click("ShopButton");
    EXPECT_EQ(click.clip->AssetPath(), "data/sounds/Play");
    EXPECT_FLOAT_EQ(click.volume, 0.7f);
    EXPECT_TRUE(click.isPlaying());
}

TEST_F(AudioSettings, NamedSoundOperationsFollowTheirRules) {
    Run(SCENE);
    auto& click = ClickSource();
    // A null clip leaves the source to play the clip it has, and the last argument sets the pitch.
    Audio_Manager::PlaySound_Clip(NameOfAudio::ButtonClick, nullptr, false, 2.0f);
    EXPECT_TRUE(click.isPlaying());
    EXPECT_FLOAT_EQ(click.pitch(), 2.0f);
    // Already playing and asked to check: left alone.
    Audio_Manager::PlaySound_Clip(NameOfAudio::ButtonClick, nullptr, true, 0.5f);
    // Still 2 and not 0.5, so the skipped call did not change the pitch either.
    EXPECT_FLOAT_EQ(click.pitch(), 2.0f);
    Audio_Manager::StopSound_All();
    EXPECT_FALSE(click.isPlaying());
    // The music had been playing since the scene started, so this shows that the stop reaches
    // sources other than the click.
    EXPECT_FALSE(MusicSource().isPlaying());
}

TEST_F(AudioSettings, OperationsWithoutAManagerDoNothing) {
    Run(R"({"objects": []})");
    Audio_Manager::PlaySound(NameOfAudio::ButtonClick);
    Audio_Manager::OnClickSound(ClickType::BackBtn);
    Audio_Manager::SetSoundValue(0.5f);
    // The volume is stored even without a manager, so the choice is there for a later run; just
    // the audio operations are skipped.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("_Sound"), 0.5f);
    EXPECT_TRUE(trace.Records("audio").empty());
}

}  // namespace
