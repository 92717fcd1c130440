#pragma once
// Plays animation clips by name, one at a time, on game time or, with updateMode UnscaledTime,
// on real time. Playing a clip stops any other; playing the clip that is already playing lets it
// go on without rewinding. Each frame the clip's curves move this object and its children and
// its events run (see ClipPlayer). A clip that does not loop stops at its end, on its last pose.
// Starting a clip writes a `render` record to the trace.

#include <memory>
#include <string_view>
#include <vector>

#include "host/core/Component.h"
#include "host/render/AnimationClip.h"
#include "host/render/ClipPlayer.h"

namespace host {

class Animation : public Component {
    HOST_COMPONENT(Animation)
public:
    std::shared_ptr<AnimationClip> clip;                 // the default clip
    std::vector<std::shared_ptr<AnimationClip>> clips;  // every clip that can be played by name
    bool playAutomatically = true;                      // play the default clip when activated
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    // The default clip; false when there is none.
    bool Play();
    // False when no clip of that name is on this animation.
    bool Play(std::string_view name);
    void Stop();
    bool isPlaying() const { return player.Playing(); }
    bool IsPlaying(std::string_view name) const;
    // The clip of that name among `clips` or the default one, or null.
    std::shared_ptr<AnimationClip> GetClip(std::string_view name) const;
    // Seconds into the playing clip.
    float time() const { return static_cast<float>(player.Time()); }

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void Update() override;

private:
    bool Begin(const std::shared_ptr<AnimationClip>& next);
    ClipPlayer player;
};

}  // namespace host
