// Animation clips played by name on game time.

#include <gtest/gtest.h>

#include "host/core/Time.h"
#include "host/render/Animation.h"
#include "tests/core/CoreTestSupport.h"

namespace {

using host::Animation;
using host::AnimationClip;

// Plays animation clips on a host stepped in 0.01 s frames and reads back which clip runs and how
// far it has got. The fixture gives one object three clips made by this helper: two of 0.5 s that
// play once and a looping one of 1 s. Tests start a clip with Play, move game time on with Run,
// then query the component. Some also read the trace records or build the component from JSON
// content.
std::shared_ptr<AnimationClip> Clip(const char* name, float length, host::WrapMode wrap = host::WrapMode::Once) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->length = length;
    c->wrapMode = wrap;
    return c;
}

class AnimationTest : public coretest::HostTest {
protected:
    AnimationTest() {
        Start();
        auto& o = H().CreateObject("SettingBase");
        panel = &o.AddComponent<Animation>();
        // Only the list is filled and the default clip stays unset, which is why Play() without a
        // name fails on this panel.
        panel->clips = {Clip("SettingIn", 0.5f), Clip("SettingOut", 0.5f), Clip("Idle", 1, host::WrapMode::Loop)};
        H().Step(0.01);
    }
    void Run(double seconds) {
        // The added 0.5 rounds to the nearest frame. In doubles 0.3 / 0.01 comes out just under
        // 30, and a bare cast would run 29 frames.
        for (int i = 0; i < static_cast<int>(seconds / 0.01 + 0.5); ++i) H().Step(0.01);
    }
    Animation* panel = nullptr;
};

struct PlayCase {
    const char* name;
    bool found;
};

class PlayByName : public AnimationTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(PlayByName, ReturnsWhetherTheClipIsThere) {
    EXPECT_EQ(panel->Play(GetParam().name), GetParam().found);
    EXPECT_EQ(panel->isPlaying(), GetParam().found);
    EXPECT_EQ(panel->IsPlaying(GetParam().name), GetParam().found);
}

// Names must match exactly: "settingin" differs from "SettingIn" only in case and is not found.
INSTANTIATE_TEST_SUITE_P(Names, PlayByName,
                         ::testing::Values(PlayCase{"SettingIn", true}, PlayCase{"Idle", true},
                                           PlayCase{"settingin", false}, PlayCase{"", false},
                                           PlayCase{"Missing", false}));

TEST_F(AnimationTest, AClipThatDoesNotLoopStopsAtItsEnd) {
    panel->Play("SettingIn");
    Run(0.45);
    EXPECT_TRUE(panel->IsPlaying("SettingIn"));
    // 0.45 + 0.1 = 0.55 s, just past the clip's 0.5 s.
    Run(0.1);
    EXPECT_FALSE(panel->isPlaying());
    EXPECT_EQ(panel->time(), 0) << "rewound";

    panel->Play("Idle");
    // Three whole loops of 1 s leave 0.3 s; the tolerance of 0.02 allows for two frames.
    Run(3.3);
    EXPECT_TRUE(panel->IsPlaying("Idle"));
    EXPECT_NEAR(panel->time(), 0.3f, 0.02f);
}

TEST_F(AnimationTest, PlayingAnotherStopsTheFirstAndTheSameOneGoesOn) {
    panel->Play("SettingIn");
    Run(0.3);
    EXPECT_TRUE(panel->Play("SettingIn"));
    EXPECT_NEAR(panel->time(), 0.3f, 0.02f) << "not rewound";
    panel->Play("SettingOut");
    EXPECT_FALSE(panel->IsPlaying("SettingIn"));
    EXPECT_TRUE(panel->IsPlaying("SettingOut"));
    EXPECT_EQ(panel->time(), 0);
    auto records = trace.Records("render");
    // Three Play calls but two records: playing the clip that already runs writes none.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["op"], "animation");
    EXPECT_EQ(records[0]["clip"], "SettingIn");
    EXPECT_EQ(records[1]["clip"], "SettingOut");
}

TEST_F(AnimationTest, DefaultClipAndGameTime) {
    EXPECT_FALSE(panel->Play()) << "no default clip";
    auto& shake = H().CreateObject("Camera").AddComponent<Animation>();
    shake.clip = Clip("CameraShake", 0.3f);
    EXPECT_TRUE(shake.Play());
    EXPECT_TRUE(shake.IsPlaying("CameraShake"));
    EXPECT_TRUE(shake.Play("CameraShake")) << "the default clip is found by name too";
    host::Time::SetTimeScale(0);
    // At scale 0 these 100 frames add no game time, so the 0.3 s clip cannot end.
    Run(1);
    EXPECT_TRUE(shake.isPlaying());
    host::Time::SetTimeScale(1);
    Run(0.35);
    EXPECT_FALSE(shake.isPlaying());
}

TEST_F(AnimationTest, PlayAutomaticallyFromContent) {
    // The asset has no name of its own; the clip is found as "Blink", after its file.
    dir.Write("data/Blink.json", R"({"type": "AnimationClip", "length": 0.2})");
    H().Content().BuildFromText(R"({"objects": [{"name": "Eyes", "components": [
        {"type": "Animation", "clip": {"asset": "data/Blink"}, "clips": [{"asset": "data/Blink"}]}]}]})", "scene");
    ASSERT_TRUE(log.Errors().empty()) << log.Errors().front();
    EXPECT_TRUE(Get<Animation>("Eyes").IsPlaying("Blink"));
}

}  // namespace
