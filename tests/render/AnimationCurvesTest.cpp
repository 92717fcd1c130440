// Clips with keyed curves and events, loaded from content and sampled by Animation and Animator:
// what a screen animation (a panel sliding in and fading, a fill, an icon turning) looks like
// at a time, which events have run, and on which clock.

#include <gtest/gtest.h>

#include "host/core/Time.h"
#include "host/render/Animation.h"
#include "host/render/Animator.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "tests/core/CoreTestSupport.h"

namespace {

using host::Vector2;
using host::Vector3;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Clip paths are relative to the object holding the Animation, so "Icon/Glow" in a clip means
// Menu/Icon/Glow. Automatic play is off, which leaves the start to each test.
const char* const Menu = R"({"objects": [{"name": "Menu",
  "components": [{"type": "Animation", "playAutomatically": false, "clips": [{"asset": "data/anim/Open"}, {"asset": "data/anim/Blink"}]}],
  "children": [
    {"name": "Panel", "components": [{"type": "RectTransform"}, {"type": "Image", "imageType": "Filled"}]},
    {"name": "Icon", "children": [{"name": "Glow", "components": [{"type": "Text"}, {"type": "Probe"}]}]}]}]})";

// The curves run in straight lines between their keys, except scale, whose Constant interpolation
// holds 1 until the key at 0.75. One property is written with its component name, the others
// without.
const char* const Open = R"({"type": "AnimationClip", "name": "Open", "length": 1, "curves": [
  {"path": "Panel", "property": "anchoredPosition", "keys": [[0, 0, -900], [1, 0, 100]]},
  {"path": "Panel", "property": "alpha", "keys": [[0, 0], [1, 1]]},
  {"path": "Panel", "property": "fillAmount", "keys": [[0, 0], [0.5, 0.5], [1, 1]]},
  {"path": "Panel", "property": "RectTransform.sizeDelta", "keys": [[0, 100, 100], [1, 300, 100]]},
  {"path": "Icon", "property": "position", "keys": [[0, 0, 0, 0], [1, 2, 4, 6]]},
  {"path": "Icon", "property": "rotation", "keys": [[0, 0, 0, 0], [1, 0, 0, 360]]},
  {"path": "Icon", "property": "scale", "interpolation": "Constant", "keys": [[0, 1, 1, 1], [0.75, 3, 3, 3]]},
  {"path": "Icon/Glow", "property": "color", "keys": [[0, 1, 0, 0, 1], [1, 0, 0, 1, 1]]}]})";

// The events are listed as 0.5, 0, 1, so running them in file order would show. As the clip loops,
// the event at 1 and the next lap's event at 0 fall due at the same moment.
const char* const Blink = R"({"type": "AnimationClip", "name": "Blink", "length": 1, "wrapMode": "Loop", "events": [
  {"time": 0.5, "path": "Icon/Glow", "component": "Probe", "op": "Say", "text": "mid"},
  {"time": 0, "path": "Icon/Glow", "component": "Probe", "op": "Ping"},
  {"time": 1, "path": "Icon/Glow", "component": "Probe", "op": "Add", "whole": 2}]})";

class ClipCurves : public coretest::HostTest {
protected:
    // The clip files have to exist before the scene that refers to them is loaded. The journal is
    // cleared after the first frame, so start-up entries do not show up in Calls().
    void Load(const std::string& scene = Menu) {
        dir.Write("data/anim/Open.json", Open);
        dir.Write("data/anim/Blink.json", Blink);
        Start({{"Menu", scene}});
        ASSERT_TRUE(H().LoadSceneNow(0));
        Frames(1);
        coretest::Journal().clear();
        animation = &Get<host::Animation>("Menu");
    }
    void Run(double seconds) {
        // Adding 0.5 rounds the step count. A quotient such as 0.6 / 0.01 can come out just below
        // 60, and plain truncation would then lose a step.
        for (int i = 0; i < static_cast<int>(seconds / 0.01 + 0.5); ++i) H().Step(0.01);
    }
    // Reads the values back from the components a clip drives, not from the clip. An unknown name
    // gives an empty list, which the size check in the curve test turns into a failure.
    std::vector<float> Observe(const std::string& what) {
        auto& rect = Get<host::RectTransform>("Menu/Panel");
        auto& image = Get<host::Image>("Menu/Panel");
        auto& icon = Find("Menu/Icon").transform();
        auto& glow = Get<host::Text>("Menu/Icon/Glow");
        if (what == "anchoredPosition") return {rect.anchoredPosition().x, rect.anchoredPosition().y};
        if (what == "alpha") return {image.color().a};
        if (what == "fillAmount") return {image.fillAmount()};
        if (what == "sizeDelta") return {rect.sizeDelta().x, rect.sizeDelta().y};
        if (what == "position") return {icon.localPosition().x, icon.localPosition().y, icon.localPosition().z};
        if (what == "rotation") return {icon.localEulerAngles().z};
        if (what == "scale") return {icon.localScale().x, icon.localScale().y, icon.localScale().z};
        if (what == "color") return {glow.color().r, glow.color().g, glow.color().b, glow.color().a};
        return {};
    }
    // The operations events ran, without the frame hooks the probe also records.
    static std::vector<std::string> Calls() {
        // Entries are dropped when they contain "Update" anywhere, so an event's text in these
        // clips must not contain that word.
        std::vector<std::string> out;
        for (const auto& e : coretest::Journal())
            if (e.find("Update") == std::string::npos) out.push_back(e);
        return out;
    }
    // Set by Load and owned by the loaded scene, so it is valid only until the host is reset or
    // another scene is loaded.
    host::Animation* animation = nullptr;
};

struct CurveCase {
    const char* property;
    std::vector<float> atQuarter, atHalf, atEnd;
};

TEST_F(ClipCurves, EveryPropertyFollowsItsKeys) {
    // The expected values follow from the keys: at 0.25 s the y of anchoredPosition is -900 + 0.25
    // * 1000 = -650. Scale is still 1 at the half, because its step comes at 0.75.
    const CurveCase cases[] = {
        {"anchoredPosition", {0, -650}, {0, -400}, {0, 100}},
        {"alpha", {0.25f}, {0.5f}, {1}},
        {"fillAmount", {0.25f}, {0.5f}, {1}},
        {"sizeDelta", {150, 100}, {200, 100}, {300, 100}},
        {"position", {0.5f, 1, 1.5f}, {1, 2, 3}, {2, 4, 6}},
        {"rotation", {90}, {180}, {0}},  // keyed in degrees: a whole turn, not no turn
        {"scale", {1, 1, 1}, {1, 1, 1}, {3, 3, 3}},
        {"color", {0.75f, 0, 0.25f, 1}, {0.5f, 0, 0.5f, 1}, {0, 0, 1, 1}},
    };
    Load();
    ASSERT_TRUE(animation->Play("Open"));
    // The steps add up to 1.1 s, past the clip's length of 1 s, so the last round sees the pose
    // after the end.
    for (double step : {0.25, 0.25, 0.6}) {
        Run(step);
        // Once the clip has stopped, its time is not consulted; 1.0 selects the end values
        // instead.
        const double t = animation->isPlaying() ? animation->time() : 1.0;
        for (const auto& c : cases) {
            const auto& want = t < 0.3 ? c.atQuarter : t < 0.6 ? c.atHalf : c.atEnd;
            const auto seen = Observe(c.property);
            ASSERT_EQ(seen.size(), want.size()) << c.property;
            // Both sides are reduced by 360, so a final angle of 360 matches the expected 0, while
            // the other properties get the same shift on each side. The tolerance is tight for
            // anchoredPosition: at 1000 units per second, 0.02 is 20 microseconds, so the clip
            // must be exactly on the stepped time.
            for (std::size_t i = 0; i < want.size(); ++i)
                EXPECT_NEAR(std::fmod(seen[i] + 360.0f, 360.0f), std::fmod(want[i] + 360.0f, 360.0f), 0.02f)
                    << c.property << "[" << i << "] at " << t << " s";
        }
    }
    EXPECT_FALSE(animation->isPlaying()) << "a clip that does not loop ends on its last pose";
    // The message after << is evaluated only when the check fails, so index 0 is never read from
    // an empty list.
    EXPECT_TRUE(H().Content().Problems().empty()) << H().Content().Problems()[0];
}

TEST_F(ClipCurves, EventsRunOnceEachInTimeOrderAcrossLaps) {
    Load();
    ASSERT_TRUE(animation->Play("Blink"));
    // No frame has been stepped yet, so Play itself must have run this event.
    EXPECT_THAT(Calls(), ElementsAre("Glow.Ping")) << "an event at 0 runs as the clip starts";
    Run(0.6);
    EXPECT_THAT(Calls(), ElementsAre("Glow.Ping", "Glow.Say:mid"));
    Run(0.5);
    // At 1.1 s in total, the first lap has ended with Add and the second has begun with Ping; the
    // next Say is not due before 1.5 s.
    EXPECT_THAT(Calls(), ElementsAre("Glow.Ping", "Glow.Say:mid", "Glow.Add:2", "Glow.Ping"))
        << "the end of a lap, then the start of the next";
    EXPECT_NEAR(animation->time(), 0.1, 0.02);
}

TEST_F(ClipCurves, GameTimeStopsWithTheTimeScaleAndRealTimeDoesNot) {
    for (const char* mode : {"Normal", "UnscaledTime"}) {
        std::string scene = Menu;
        // Replacing zero characters inserts the mode in front of the existing field, so one scene
        // text serves both modes.
        scene.replace(scene.find("\"playAutomatically\""), 0, std::string("\"updateMode\": \"") + mode + "\", ");
        Load(scene);
        // The time scale is process-wide, so it is set back to 1 before the next round and for
        // later tests.
        host::Time::SetTimeScale(0);
        animation->Play("Open");
        Run(0.5);
        const float x = Observe("fillAmount")[0];
        if (std::string(mode) == "Normal") EXPECT_NEAR(x, 0, 1e-4) << "paused with the game";
        else EXPECT_NEAR(x, 0.5, 0.02) << "a pause menu still animates";
        host::Time::SetTimeScale(1);
        // Drops the host, so that Load can start a new one for the other mode.
        hostPtr.reset();
    }
}

TEST_F(ClipCurves, AnAnimatorPlaysTheClipOfEachStateItEnters) {
    // Shut moves the panel back from 100 to -900 in 0.2 s, five times as fast as Open moves it the
    // other way.
    dir.Write("data/anim/Shut.json", R"({"type": "AnimationClip", "length": 0.2,
        "curves": [{"path": "Panel", "property": "anchoredPosition", "keys": [[0, 0, 100], [0.2, 0, -900]]}]})");
    dir.Write("data/anim/Panel.json", R"({"type": "AnimatorController", "defaultState": "Closed",
        "transitions": [{"trigger": "Open", "to": "Open"}, {"trigger": "Close", "to": "Closed"}],
        "states": [{"name": "Open", "clip": {"asset": "data/anim/Open"}}, {"name": "Closed", "clip": {"asset": "data/anim/Shut"}}]})");
    std::string scene = Menu;
    // The Animator is added in front of the Animation, which has to stay because Load fetches it.
    // With automatic play off, that Animation moves nothing itself.
    scene.replace(scene.find("{\"type\": \"Animation\""), 0, R"({"type": "Animator", "runtimeAnimatorController": {"asset": "data/anim/Panel"}}, )");
    Load(scene);
    auto& animator = Get<host::Animator>("Menu");
    Run(0.3);
    EXPECT_NEAR(Observe("anchoredPosition")[1], -900, 0.01) << "the default state's clip, held at its end";
    animator.SetTrigger("Open");
    Run(0.5);
    EXPECT_EQ(animator.currentState(), "Open");
    // Halfway through Open, y is -900 + 0.5 * 1000 = -400. The tolerance of 10 equals one 10 ms
    // step at this speed.
    EXPECT_NEAR(Observe("anchoredPosition")[1], -400, 10);
    Run(0.6);
    EXPECT_NEAR(Observe("anchoredPosition")[1], 100, 0.01);
    animator.SetTrigger("Close");
    Run(0.1);
    // Of the ten steps, nine advance the new clip, which gives 100 - 1000 * 0.09 / 0.2 = -350. One
    // step moves the panel 50 units, so a tolerance of 10 pins down the step on which the clip
    // starts.
    EXPECT_NEAR(Observe("anchoredPosition")[1], 100 - 1000 * 0.09 / 0.2, 10) << "the new state's clip from its start";
}

struct BadClipCase {
    const char* name;
    const char* clip;
    const char* reportHas;
};

class BadClips : public coretest::HostTest, public ::testing::WithParamInterface<BadClipCase> {};

TEST_P(BadClips, AreReportedWithFileAndLineAndTheRestPlays) {
    dir.Write("data/anim/Bad.json", GetParam().clip);
    // There is no playAutomatically field and no call to Play, so the clip has to start by itself.
    Start({{"Menu", R"({"objects": [{"name": "Menu", "components": [{"type": "Animation", "clip": {"asset": "data/anim/Bad"}}],
        "children": [{"name": "Icon"}]}]})"}});
    ASSERT_TRUE(H().LoadSceneNow(0));
    // Exactly one problem: the bad curve is reported once, and neither the scene nor the good
    // curve adds another.
    ASSERT_EQ(H().Content().Problems().size(), 1u);
    EXPECT_THAT(H().Content().Problems()[0], HasSubstr(GetParam().reportHas));
    Frames(10);
    // The good curve has a single key of 2 at time 0, so the result does not depend on how far the
    // frames got.
    EXPECT_NEAR(Find("Menu/Icon").transform().localScale().x, 2, 1e-4) << "the good curve still plays";
}

// Line numbers in the messages count from the first line of each raw string, so moving a line
// break inside one changes the expected number. In KeyTooShort the bad key is on the fourth line;
// it has three numbers where time plus x, y and z need four. Curve and key indexes start at 0, so
// curves/1 is the second curve. In KeysOutOfOrder, keys/1 is the key at 0.2 that follows 0.5.
INSTANTIATE_TEST_SUITE_P(
    Clips, BadClips,
    ::testing::Values(
        BadClipCase{"KeyTooShort", R"({"type": "AnimationClip", "length": 0.01, "curves": [
            {"path": "Icon", "property": "scale", "keys": [[0, 2, 2, 2]]},
            {"path": "Icon", "property": "position",
             "keys": [[0, 1, 2]]}]})",
                    "data/anim/Bad.json:4: AnimationClip curves/1/keys/0: a key of position is [time, 3 values], found 3 numbers"},
        BadClipCase{"KeysOutOfOrder", R"({"type": "AnimationClip", "length": 0.01, "curves": [
            {"path": "Icon", "property": "scale", "keys": [[0, 2, 2, 2]]},
            {"path": "Icon", "property": "alpha", "keys": [[0.5, 1],
              [0.2, 0]]}]})",
                    "Bad.json:4: AnimationClip curves/1/keys/1: keys are in time order"},
        BadClipCase{"UnknownProperty", R"({"type": "AnimationClip", "length": 0.01, "curves": [
            {"path": "Icon", "property": "scale", "keys": [[0, 2, 2, 2]]},
            {"path": "Icon", "property": "wobble", "keys": [[0, 1]]}]})",
                    "Bad.json:3: AnimationClip curves/1/property: unknown property \"wobble\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
