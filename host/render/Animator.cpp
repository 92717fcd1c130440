/*
 * Moves an object between named states and drives the clip of the current one. State changes at
 * run time go through EnterState, which keeps the state name and the clip player in step. Triggers
 * are only flags: they wait in their slots until LateUpdate finds a transition that uses one.
 */
#include "host/render/Animator.h"

#include <algorithm>

#include "host/core/ComponentRegistry.h"
#include "host/core/Host.h"
#include "host/core/Log.h"
#include "host/render/RenderTrace.h"

namespace host {

HOST_REGISTER_COMPONENT(Animator);

void Animator::Fields(FieldVisitor& v) {
    v("runtimeAnimatorController", controller);
    v("updateMode", updateMode);
}

// Without a controller the state becomes empty and the player stops.
void Animator::EnterDefaultState() { EnterState(controller ? std::string_view(controller->defaultState) : std::string_view()); }

void Animator::EnterState(std::string_view name) {
    // The name is not checked: a state the controller does not list is entered too, just without a
    // clip. Entering the current state again restarts its clip.
    state = name;
    const auto* stateClip = controller ? controller->ClipOf(state) : nullptr;
    if (stateClip) player.Start(gameObject(), *stateClip);
    else player.Stop();
}

void Animator::Awake() { EnterDefaultState(); }

void Animator::OnValidate() {
    // Content is read before the scene wakes: only name the state; Awake starts its clip.
    if (state.empty() && controller) state = controller->defaultState;
}

void Animator::SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> next) {
    controller = std::move(next);
    // Cleared before the default state is entered, because starting its clip runs the events at
    // time 0 and a trigger set by one of them should remain. The slots themselves are kept.
    for (auto& t : triggers) t.set = false;
    EnterDefaultState();
    EmitRenderRecord("controller", *this, {{"name", controller ? controller->Name() : std::string()}});
}

Animator::TriggerSlot* Animator::Slot(std::string_view trigger) {
    for (auto& t : triggers)
        if (t.name == trigger) return &t;
    return nullptr;
}

const Animator::TriggerSlot* Animator::Slot(std::string_view trigger) const {
    for (const auto& t : triggers)
        if (t.name == trigger) return &t;
    return nullptr;
}

void Animator::SetTrigger(std::string_view trigger) {
    // With no controller there is nothing to check against, so any name is stored.
    if (controller && !controller->HasParameter(trigger)) {
        if (std::find(warned.begin(), warned.end(), trigger) == warned.end()) {
            warned.emplace_back(trigger);
            Log::Warning("Animator on " + gameObject().Path() + ": parameter '" + std::string(trigger) +
                         "' does not exist in " + controller->Name());
        }
        return;
    }
    TriggerSlot* slot = Slot(trigger);
    // Adding a slot can move the others in memory, so a TriggerSlot pointer must not be kept
    // across a call that may set a trigger.
    if (!slot) slot = &triggers.emplace_back(TriggerSlot{std::string(trigger), false});
    slot->set = true;
    EmitRenderRecord("trigger", *this, {{"name", trigger}});
}

void Animator::ResetTrigger(std::string_view trigger) {
    if (TriggerSlot* slot = Slot(trigger)) slot->set = false;
}

bool Animator::IsTriggerSet(std::string_view trigger) const {
    const TriggerSlot* slot = Slot(trigger);
    return slot && slot->set;
}

std::vector<std::string> Animator::SetTriggers() const {
    std::vector<std::string> out;
    for (const auto& t : triggers)
        if (t.set) out.push_back(t.name);
    return out;
}

void Animator::Play(std::string_view stateName) { EnterState(stateName); }

// A frame either takes a transition or advances the clip, not both. The list order of the
// transitions decides which wins when several could fire.
void Animator::LateUpdate() {
    if (!controller) return;
    for (const auto& transition : controller->transitions) {
        if (!transition.from.empty() && transition.from != state) continue;
        TriggerSlot* slot = Slot(transition.trigger);
        if (!slot || !slot->set) continue;
        // Consumed before the state is entered: events at the start of the new clip may set this
        // trigger again, or add slots and leave `slot` dangling.
        slot->set = false;
        EnterState(transition.to);  // its clip starts at its first pose this frame
        // Returning also ends the walk over the transitions, which an event of the new clip could
        // have replaced along with the controller.
        return;
    }
    const auto& clocks = host().Clocks();
    if (player.Playing()) player.Advance(updateMode == AnimatorUpdateMode::UnscaledTime ? clocks.unscaledDeltaTime : clocks.deltaTime);
}

}  // namespace host
