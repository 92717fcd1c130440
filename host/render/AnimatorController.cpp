/*
 * Answers an Animator's questions about its state machine by searching the lists in order: which
 * triggers it accepts and which clip a state plays.
 */
#include "host/render/AnimatorController.h"

#include <algorithm>
#include <filesystem>

#include "host/core/ComponentRegistry.h"

namespace host {

HOST_REGISTER_ASSET(AnimatorController);

std::string AnimatorController::Name() const {
    if (!name.empty()) return name;
    return std::filesystem::path(AssetPath()).filename().string();
}

bool AnimatorController::HasParameter(std::string_view trigger) const {
    // A list that is not empty decides alone: a trigger that only a transition names is then
    // refused.
    if (!parameters.empty()) return std::find(parameters.begin(), parameters.end(), trigger) != parameters.end();
    if (transitions.empty()) return true;
    return std::any_of(transitions.begin(), transitions.end(), [&](const auto& t) { return t.trigger == trigger; });
}

const std::shared_ptr<AnimationClip>* AnimatorController::ClipOf(std::string_view state) const {
    // Entries without a clip are passed over. The result points into `states`, so it holds only
    // while that list is unchanged.
    for (const auto& s : states)
        if (s.name == state && s.clip) return &s.clip;
    return nullptr;
}

}  // namespace host
