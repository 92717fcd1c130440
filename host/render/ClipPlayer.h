#pragma once
// Plays one AnimationClip on an object; what Animation and Animator share. Starting a clip binds
// each curve to the field it moves (once, so a frame only writes numbers) and applies the pose at
// time 0; each Advance moves the clip's time, writes every curve's value and runs the events whose
// time was passed, in time order. A clip that does not loop ends on its last pose.
//
// A curve whose object or component is missing is reported once when the clip starts and left
// out. An event may stop or replace the clip: the events after it in that step are not run.

#include <memory>
#include <vector>

#include "host/core/Fields.h"
#include "host/core/Ref.h"
#include "host/render/AnimationClip.h"

namespace host {

class Object;
class Component;

class ClipPlayer {
public:
    // Binds the clip to `root`'s hierarchy, applies its first pose and runs its events at 0.
    void Start(Object& root, std::shared_ptr<AnimationClip> clip);
    void Stop();
    // False once a clip that does not loop has reached its end (and after Stop).
    bool Advance(double seconds);

    const std::shared_ptr<AnimationClip>& Clip() const { return clip; }
    bool Playing() const { return clip && !ended; }
    // Seconds into the clip (within its length for a loop).
    double Time() const { return time; }

private:
    struct Binding {
        const AnimationCurve* curve;
        Ref<Component> target;
        FieldRef field{FieldKind::Float, nullptr};
        std::size_t offset = 0;  // first float written (3: the alpha of a colour)
        bool euler = false;      // rotation keyed in Euler degrees
    };
    bool Bind(Object& root, const AnimationCurve& curve, Binding& out);
    void Sample(float at);
    // Runs the events in (from, to], or [from, to] when `fromIncluded`; false when one of them
    // stopped or replaced the clip.
    bool RunEvents(double from, double to, bool fromIncluded);

    Ref<Object> root;
    std::shared_ptr<AnimationClip> clip;
    std::vector<Binding> bindings;
    double time = 0;
    bool ended = false;
    unsigned generation = 0;  // changes whenever a clip starts or stops
};

}  // namespace host
