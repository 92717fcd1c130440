/*
 * Computes how loud a mixer group is and holds the decibel parameters that can change it at run
 * time. SetFloat stores a clamped value, GroupVolume prefers that value to the group's own volume,
 * and GroupGain turns the volumes of a group and its parents into one linear factor. A group
 * handle looks its group up by name whenever it is tested or asked for its gain.
 */
#include "host/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "host/core/ComponentRegistry.h"
#include "host/core/Trace.h"

namespace host {

HOST_REGISTER_ASSET(AudioMixer);

AudioMixerGroup::operator bool() const { return audioMixer && audioMixer->HasGroup(name); }

// A handle with no group behind it gives 1, which leaves the sound unchanged.
float AudioMixerGroup::Gain() const { return *this ? audioMixer->GroupGain(name) : 1.0f; }

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    // std::clamp would let NaN through, and it would then spread into the gains computed from it.
    if (std::isnan(decibels)) return false;
    for (auto& p : exposedParameters) {
        if (p.name != parameter) continue;
        p.value = std::clamp(decibels, MIN_DB, MAX_DB);
        if (auto* t = Trace::Recording())
            t->Emit("audio", {{"op", "param"}, {"mixer", Name()}, {"name", p.name}, {"value", p.value}});
        return true;
    }
    return false;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
    for (const auto& p : exposedParameters)
        if (p.name == parameter) {
            value = p.value;
            return true;
        }
    return false;
}

const AudioMixerGroupSettings* AudioMixer::Group(std::string_view group) const {
    for (const auto& g : groups)
        if (g.name == group) return &g;
    return nullptr;
}

bool AudioMixer::HasGroup(std::string_view group) const { return Group(group) != nullptr; }

AudioMixerGroup AudioMixer::FindGroup(std::string_view group) {
    auto self = weak_from_this().lock();
    // weak_from_this() yields nothing for a mixer that no shared_ptr owns, so such a mixer hands
    // out empty handles.
    if (!self || !HasGroup(group)) return {};
    return AudioMixerGroup{std::move(self), std::string(group)};
}

float AudioMixer::GroupVolume(std::string_view group) const {
    for (const auto& p : exposedParameters)
        if (!p.group.empty() && p.group == group) return p.value;
    const auto* g = Group(group);
    return g ? g->volume : 0.0f;
}

float AudioMixer::GroupGain(std::string_view group) const {
    float gain = 1;
    const AudioMixerGroupSettings* g = Group(group);
    // Bounded by the number of groups, so a parent loop in content cannot hang the mixer.
    for (std::size_t depth = 0; g && depth < groups.size(); ++depth) {
        // Linear factors multiply where decibels add: a group at -6 dB under a parent at -6 dB
        // comes out at about 0.25.
        gain *= DecibelsToLinear(GroupVolume(g->name));
        g = g->parent.empty() ? nullptr : Group(g->parent);
    }
    return gain;
}

std::string AudioMixer::Name() const {
    if (!name.empty()) return name;
    return std::filesystem::path(AssetPath()).filename().string();
}

}  // namespace host
