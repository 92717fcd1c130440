/*
 * Chooses a clip, starts it on the ClipPlayer and advances that player once per Update. Both Play
 * overloads go through Begin, which decides whether a clip is started.
 */
#include "host/render/Animation.h"

#include "host/core/ComponentRegistry.h"
#include "host/core/Host.h"
#include "host/render/RenderTrace.h"

namespace host {

HOST_REGISTER_COMPONENT(Animation);

void Animation::Fields(FieldVisitor& v) {
    v("clip", clip);
    v("clips", clips);
    v("playAutomatically", playAutomatically);
    v("updateMode", updateMode);
}

std::shared_ptr<AnimationClip> Animation::GetClip(std::string_view name) const {
    // Null entries are skipped, the first match wins, and the list goes before the default clip.
    for (const auto& c : clips)
        if (c && c->Name() == name) return c;
    if (clip && clip->Name() == name) return clip;
    return nullptr;
}

bool Animation::Begin(const std::shared_ptr<AnimationClip>& next) {
    if (!next) return false;
    // Compares pointers, not names: a different clip object with the same name does start.
    if (player.Playing() && player.Clip() == next) return true;
    EmitRenderRecord("animation", *this, {{"clip", next->Name()}});
    player.Start(gameObject(), next);
    return true;
}

bool Animation::Play() { return Begin(clip); }

bool Animation::Play(std::string_view name) { return Begin(GetClip(name)); }

void Animation::Stop() { player.Stop(); }

// Playing() is tested first, so Clip() is dereferenced only during playback.
bool Animation::IsPlaying(std::string_view name) const { return player.Playing() && player.Clip()->Name() == name; }

void Animation::OnEnable() {
    if (playAutomatically && clip) Play();
}

void Animation::Update() {
    const auto& clocks = host().Clocks();
    const double step = updateMode == AnimatorUpdateMode::UnscaledTime ? clocks.unscaledDeltaTime : clocks.deltaTime;
    // At its end a clip rewinds; its last pose stays.
    if (player.Playing() && !player.Advance(step)) player.Stop();
}

}  // namespace host
