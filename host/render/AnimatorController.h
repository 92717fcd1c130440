#pragma once
// The state machine an Animator runs: named states and the transitions that triggers fire.
//
//     {"type": "AnimatorController", "name": "Lancer", "defaultState": "Idle",
//      "parameters": ["Aim", "Shoot"],
//      "transitions": [{"trigger": "Aim", "to": "Aim"},
//                      {"from": "Aim", "trigger": "Shoot", "to": "Shoot"}],
//      "states": [{"name": "Shoot", "clip": {"asset": "data/anim/LancerShoot"}}]}
//
// A state may have a clip: the animator plays it from the start whenever it enters the state
// (a clip that does not loop then holds its last pose).
// A transition without `from` leaves any state. `parameters` lists the trigger names an animator
// accepts; when it is empty, the triggers named by transitions are the parameters, and when those
// are none too, any name is accepted.

#include <string>
#include <string_view>
#include <vector>

#include <memory>

#include "host/core/Asset.h"
#include "host/render/AnimationClip.h"

namespace host {

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string trigger;
    std::string to;
    void Fields(FieldVisitor& v) { v("from", from); v("trigger", trigger); v("to", to); }
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    void Fields(FieldVisitor& v) { v("name", name); v("clip", clip); }
};

class AnimatorController : public Asset {
    HOST_ASSET(AnimatorController)
public:
    std::string name;
    std::string defaultState;
    std::vector<std::string> parameters;
    std::vector<AnimatorTransition> transitions;
    std::vector<AnimatorState> states;

    void Fields(FieldVisitor& v) override {
        v("name", name); v("defaultState", defaultState); v("parameters", parameters); v("transitions", transitions);
        v("states", states);
    }
    // The clip of a state, or null.
    const std::shared_ptr<AnimationClip>* ClipOf(std::string_view state) const;

    std::string Name() const;
    bool HasParameter(std::string_view trigger) const;
};

}  // namespace host
