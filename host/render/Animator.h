#pragma once
// Runs an AnimatorController: holds the current state and the triggers set on it. Once per frame,
// after every Update and routine (in LateUpdate), it takes the first transition of its controller
// that leaves the current state (or any state) on a trigger that is set: the state changes and
// that trigger is consumed (cleared). One transition per frame. A trigger that no transition takes
// stays set until one does or ResetTrigger clears it, as animators keep them. A disabled animator
// holds its state. A state with a clip plays it from its start when entered, and the clip moves
// this object and its children each LateUpdate after the transition, on game time or, with
// updateMode UnscaledTime, on real time (see ClipPlayer).
//
// Setting a trigger and swapping the controller write `render` records to the trace.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/Component.h"
#include "host/render/AnimatorController.h"
#include "host/render/ClipPlayer.h"

namespace host {

class Animator : public Component {
    HOST_COMPONENT(Animator)
public:
    const std::shared_ptr<AnimatorController>& runtimeAnimatorController() const { return controller; }
    // Another state machine: the state becomes its default one and every trigger is cleared.
    void SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> next);

    // A name the controller does not know is reported once in the log and ignored.
    void SetTrigger(std::string_view trigger);
    void ResetTrigger(std::string_view trigger);
    bool IsTriggerSet(std::string_view trigger) const;
    // The triggers set now, in the order they were first used.
    std::vector<std::string> SetTriggers() const;

    const std::string& currentState() const { return state; }
    bool IsInState(std::string_view name) const { return state == name; }
    // Goes to a state directly.
    void Play(std::string_view stateName);

    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    // The clip of the current state while it plays.
    const ClipPlayer& clip() const { return player; }

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnValidate() override;
    void LateUpdate() override;

private:
    struct TriggerSlot {
        std::string name;
        bool set = false;
    };
    TriggerSlot* Slot(std::string_view trigger);
    const TriggerSlot* Slot(std::string_view trigger) const;
    void EnterDefaultState();
    void EnterState(std::string_view name);

    std::shared_ptr<AnimatorController> controller;
    std::string state;
    std::vector<TriggerSlot> triggers;  // slots stay once made, so setting a trigger again allocates nothing
    std::vector<std::string> warned;
    ClipPlayer player;
};

}  // namespace host
