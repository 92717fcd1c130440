#pragma once
// A clip played by an Animation or by an Animator's state: a length, whether it loops, keyed
// curves for the properties screen animations move, and events at times. The format, with an
// example, is in content/README.md:
//
//     {"type": "AnimationClip", "name": "SettingIn", "length": 0.3,
//      "curves": [{"path": "Panel", "property": "anchoredPosition", "keys": [[0, 0, -900], [0.3, 0, 0]]},
//                 {"path": "Panel", "property": "alpha", "keys": [[0, 0], [0.2, 1]]}],
//      "events": [{"time": 0.3, "component": "SettingsPanel", "op": "Opened"}]}

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/core/Asset.h"
#include "host/core/Event.h"

namespace host {

enum class WrapMode { Once, Loop };
enum class CurveInterpolation { Linear, Constant, Smooth };
// Which clock moves a clip: game time (slowed by the time scale) or real time (a pause menu
// animates while the game is stopped).
enum class AnimatorUpdateMode { Normal, UnscaledTime };

// One animated property of one object below the animated one. Each key is [time, value...]:
// one value for alpha, fillAmount and single numbers, two for anchoredPosition, three for
// position, rotation (Euler degrees, so a turn past 180 is kept) and scale, three or four for
// color. Keys are in time order; before the first and after the last the end value holds.
struct AnimationCurve {
    std::string path;       // "" the animated object itself, "Panel/Icon" a descendant
    std::string property;   // position, rotation, scale, color, alpha, anchoredPosition, fillAmount, or Component.field
    std::string component;  // for color, alpha, anchoredPosition, fillAmount: which component (default: the first that has the field)
    CurveInterpolation interpolation = CurveInterpolation::Linear;
    std::vector<std::vector<float>> keys;
    void Fields(FieldVisitor& v) {
        v("path", path);
        v("property", property);
        v("component", component);
        v("interpolation", interpolation);
        v("keys", keys);
    }
    // The value at `time` into `out` (as many floats as the keys carry values).
    void Evaluate(float time, float* out) const;
    std::size_t Channels() const { return keys.empty() ? 0 : keys.front().size() - 1; }
};

// A wired operation run when the clip's time passes `time`: on the object at `path` (below the
// animated one), on its `component` or, without one, on the object itself (SetActive). At most
// one argument: `text`, `number`, `whole` or `flag`.
struct AnimationEvent {
    float time = 0;
    std::string path;
    std::string component;
    std::string op;
    std::optional<std::string> text;
    std::optional<float> number;
    std::optional<int> whole;
    std::optional<bool> flag;
    void Fields(FieldVisitor& v) {
        v("time", time);
        v("path", path);
        v("component", component);
        v("op", op);
        v("text", text);
        v("number", number);
        v("whole", whole);
        v("flag", flag);
    }
    // Made once the clip is loaded, so firing the event builds nothing.
    OpArg argument;
    std::string origin;
};

class AnimationClip : public Asset {
    HOST_ASSET(AnimationClip)
public:
    std::string name;
    float length = 1;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEvent> events;  // in time order once loaded

    void Fields(FieldVisitor& v) override {
        v("name", name);
        v("length", length);
        v("wrapMode", wrapMode);
        v("curves", curves);
        v("events", events);
    }
    void Check(std::vector<std::pair<std::string, std::string>>& problems) override;
    void OnLoaded() override;
    // `name`, else the last part of the asset path.
    std::string Name() const;
};

}  // namespace host

HOST_ENUM_NAMES(host::WrapMode, "Once", "Loop");
HOST_ENUM_NAMES(host::CurveInterpolation, "Linear", "Constant", "Smooth");
HOST_ENUM_NAMES(host::AnimatorUpdateMode, "Normal", "UnscaledTime");
