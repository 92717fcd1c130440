#pragma once
// The state machine an Animator runs: named states and the transitions that triggers fire.
//
//     {"type": "AnimatorController", "name": "Lancer", "defaultState": "Idle",
//      "parameters": ["Aim", "Shoot"],
//      "transitions": [{"trigger": "Aim", "to": "Aim"},
//                      {"from": "Aim", "trigger": "Shoot", "to": "Shoot"}]}
//
// A transition without `from` leaves any state. `parameters` lists the trigger names an animator
// accepts; when it is empty, the triggers named by transitions are the parameters, and when those
// are none too, any name is accepted.

#include <string>
#include <string_view>
#include <vector>

#include "host/core/Asset.h"

namespace host {

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string trigger;
    std::string to;
    void Fields(FieldVisitor& v) { v("from", from); v("trigger", trigger); v("to", to); }
};

class AnimatorController : public Asset {
    HOST_ASSET(AnimatorController)
public:
    std::string name;
    std::string defaultState;
    std::vector<std::string> parameters;
    std::vector<AnimatorTransition> transitions;

    void Fields(FieldVisitor& v) override {
        v("name", name); v("defaultState", defaultState); v("parameters", parameters); v("transitions", transitions);
    }

    std::string Name() const;
    bool HasParameter(std::string_view trigger) const;
};

}  // namespace host
