#include "host/render/Animation.h"

#include <cmath>

#include "host/core/ComponentRegistry.h"
#include "host/core/Host.h"
#include "host/render/RenderTrace.h"

namespace host {

HOST_REGISTER_COMPONENT(Animation);

void Animation::Fields(FieldVisitor& v) {
    v("clip", clip);
    v("clips", clips);
    v("playAutomatically", playAutomatically);
}

std::shared_ptr<AnimationClip> Animation::GetClip(std::string_view name) const {
    for (const auto& c : clips)
        if (c && c->Name() == name) return c;
    if (clip && clip->Name() == name) return clip;
    return nullptr;
}

bool Animation::Begin(const std::shared_ptr<AnimationClip>& next) {
    if (!next) return false;
    if (playing == next) return true;
    playing = next;
    elapsed = 0;
    EmitRenderRecord("animation", *this, {{"clip", next->Name()}});
    return true;
}

bool Animation::Play() { return Begin(clip); }

bool Animation::Play(std::string_view name) { return Begin(GetClip(name)); }

void Animation::Stop() {
    playing = nullptr;
    elapsed = 0;
}

bool Animation::IsPlaying(std::string_view name) const { return playing && playing->Name() == name; }

void Animation::OnEnable() {
    if (playAutomatically && clip) Play();
}

void Animation::Update() {
    if (!playing) return;
    elapsed += host().Clocks().deltaTime;
    const double length = std::max(0.0f, playing->length);
    if (playing->wrapMode == WrapMode::Loop) {
        if (length > 0) elapsed = std::fmod(elapsed, length);
    } else if (elapsed >= length) {
        Stop();
    }
}

}  // namespace host
