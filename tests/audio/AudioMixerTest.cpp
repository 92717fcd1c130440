// The mixer: exposed parameters in decibels, the gain a group passes on to its sources, and
// group references written in content.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "host/audio/AudioMixer.h"
#include "tests/core/CoreTestSupport.h"

namespace {

using host::AudioMixer;

// Sfx and Music hang under Master, the root with an empty parent name, and each child has one
// exposed parameter. Everything starts at 0 dB, a gain of 1. Tests reach Master as groups[0] and
// SfxVolume as exposedParameters[0], so the order of the entries matters.
std::shared_ptr<AudioMixer> GameMixer() {
    auto m = std::make_shared<AudioMixer>();
    m->name = "MainMixer";
    m->groups = {{"Master", "", 0}, {"Sfx", "Master", 0}, {"Music", "Master", 0}};
    m->exposedParameters = {{"SfxVolume", "Sfx", 0}, {"MusicVolume", "Music", 0}};
    return m;
}

struct ParamCase {
    const char* name;
    float set;
    bool accepted;
    float read;  // what GetFloat gives afterwards (the old value when refused)
};

class MixerParameters : public ::testing::TestWithParam<ParamCase> {};

TEST_P(MixerParameters, SetAndGetInDecibels) {
    auto m = GameMixer();
    // A start value other than 0 lets the NaN row show that a refused set keeps the old value: it
    // must read back -3.
    m->exposedParameters[0].value = -3;
    const auto& c = GetParam();
    EXPECT_EQ(m->SetFloat(c.name, c.set), c.accepted);
    float out = 123;
    const bool known = m->GetFloat(c.name, out);
    const std::string name = c.name;
    if (name != "SfxVolume" && name != "MusicVolume") {
        EXPECT_FALSE(known);
        EXPECT_EQ(out, 123) << "an unknown name leaves the output alone";
    } else {
        EXPECT_TRUE(known);
        EXPECT_FLOAT_EQ(out, c.read);
    }
}

const float INF = std::numeric_limits<float>::infinity();

// Stored values are held between -80 and 20: 40 reads back as 20 and minus infinity as -80. 20 *
// log10(0.0001) is 20 * -4 = -80, right on the floor.
INSTANTIATE_TEST_SUITE_P(
    Values, MixerParameters,
    ::testing::Values(ParamCase{"SfxVolume", 0, true, 0},                     // volume 1
                      ParamCase{"SfxVolume", 20 * std::log10(0.0001f), true, -80},  // volume 0.0001
                      ParamCase{"MusicVolume", -6.0206f, true, -6.0206f},
                      ParamCase{"SfxVolume", -INF, true, -80},                 // 20 log10(0)
                      ParamCase{"SfxVolume", 40, true, 20},
                      ParamCase{"SfxVolume", std::nanf(""), false, -3},
                      ParamCase{"sfxvolume", 0, false, 0},                     // names are exact
                      ParamCase{"Nope", 0, false, 0}));

TEST(AudioMixer, GroupGainMultipliesDownTheTree) {
    auto m = GameMixer();
    m->groups[0].volume = -6.0206f;  // Master at half
    EXPECT_NEAR(m->GroupGain("Sfx"), 0.5f, 1e-4f);
    // Each level multiplies: -6.0206 dB is 10^(-6.0206 / 20) = 0.5, so Sfx under Master gives 0.5
    // * 0.5 = 0.25, while Music, a sibling, stays at 0.5.
    ASSERT_TRUE(m->SetFloat("SfxVolume", -6.0206f));
    EXPECT_NEAR(m->GroupGain("Sfx"), 0.25f, 1e-4f);
    EXPECT_NEAR(m->GroupGain("Music"), 0.5f, 1e-4f);
    // By the formula alone -80 dB would be 0.0001; the exact comparison with 0 demands true
    // silence.
    ASSERT_TRUE(m->SetFloat("MusicVolume", -80));
    EXPECT_EQ(m->GroupGain("Music"), 0.0f) << "the floor is silence";
    EXPECT_NEAR(m->GroupGain("Master"), 0.5f, 1e-4f);
}

TEST(AudioMixer, GroupReferences) {
    auto m = GameMixer();
    auto sfx = m->FindGroup("Sfx");
    EXPECT_TRUE(sfx);
    EXPECT_EQ(sfx.audioMixer, m);
    EXPECT_FALSE(m->FindGroup("Voices"));
    host::AudioMixerGroup empty;
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.Gain(), 1.0f);
    // The reference was taken before this change and still sees it, so its gain is worked out when
    // asked for.
    m->SetFloat("SfxVolume", -6.0206f);
    EXPECT_NEAR(sfx.Gain(), 0.5f, 1e-4f);
}

TEST(AudioMixer, AParentLoopInContentDoesNotHang) {
    AudioMixer m;
    // Each group names the other as parent. A counts once at 0.5 and B once at 1; a second trip
    // round the loop would give 0.25.
    m.groups = {{"A", "B", -6.0206f}, {"B", "A", 0}};
    EXPECT_NEAR(m.GroupGain("A"), 0.5f, 1e-4f);
}

class MixerContent : public coretest::HostTest {};

TEST_F(MixerContent, LoadsGroupsAndParametersAndTracesChanges) {
    // Music's authored -10 would be a gain of 0.316, its parameter's -20 is 0.1, so the gain check
    // below tells which one won.
    dir.Write("data/MainMixer.json", R"({"type": "AudioMixer",
        "groups": [{"name": "Master"}, {"name": "Sfx", "parent": "Master"}, {"name": "Music", "parent": "Master", "volume": -10}],
        "exposedParameters": [{"name": "SfxVolume", "group": "Sfx"}, {"name": "MusicVolume", "group": "Music", "value": -20}]})");
    auto& h = Start();
    auto m = h.Content().Load<AudioMixer>("data/MainMixer");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Name(), "MainMixer");
    float v = 0;
    ASSERT_TRUE(m->GetFloat("MusicVolume", v));
    EXPECT_EQ(v, -20);
    // The exposed parameter drives the group's volume, not the authored -10.
    EXPECT_NEAR(m->GroupGain("Music"), 0.1f, 1e-5f);
    EXPECT_TRUE(m->FindGroup("Music"));

    // Drops any earlier records, so the single one left must come from the accepted set; the
    // unknown name adds none.
    trace.ClearRecords();
    m->SetFloat("SfxVolume", -80);
    m->SetFloat("Nope", 1);
    auto records = trace.Records("audio");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["op"], "param");
    EXPECT_EQ(records[0]["name"], "SfxVolume");
    EXPECT_EQ(records[0]["value"], -80);
    EXPECT_EQ(records[0]["mixer"], "MainMixer");
}

}  // namespace
