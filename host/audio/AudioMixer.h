#pragma once
// The audio mixer: a tree of groups, each with a volume in decibels, and parameters exposed by
// name that drive a group's volume from code. A source routed to a group is heard at its own
// volume times the linear gain of its group and of every group above it. Content:
//
//     {"type": "AudioMixer", "name": "MainMixer",
//      "groups": [{"name": "Master"}, {"name": "Sfx", "parent": "Master"}, {"name": "Music", "parent": "Master"}],
//      "exposedParameters": [{"name": "SfxVolume", "group": "Sfx"}, {"name": "MusicVolume", "group": "Music"}]}

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/Asset.h"

namespace host {

class AudioMixer;

struct AudioMixerGroupSettings {
    std::string name;
    std::string parent;  // empty: a top group
    float volume = 0;    // dB, used while no exposed parameter drives the group

    void Fields(FieldVisitor& v) { v("name", name); v("parent", parent); v("volume", volume); }
};

struct AudioMixerParameter {
    std::string name;
    std::string group;  // the group whose volume it drives; empty: a free parameter
    float value = 0;    // dB

    void Fields(FieldVisitor& v) { v("name", name); v("group", group); v("value", value); }
};

// A reference to one group of a mixer, as sources hold it. An empty one (no mixer, or a name the
// mixer does not have) reads false: the source then plays on the default output at full gain.
struct AudioMixerGroup {
    std::shared_ptr<AudioMixer> audioMixer;
    std::string name;

    void Fields(FieldVisitor& v) { v("audioMixer", audioMixer); v("name", name); }
    explicit operator bool() const;
    // Linear gain of the group and the groups above it; 1 for an empty reference.
    float Gain() const;
    friend bool operator==(const AudioMixerGroup& a, const AudioMixerGroup& b) {
        return a.audioMixer == b.audioMixer && a.name == b.name;
    }
};

class AudioMixer : public Asset, public std::enable_shared_from_this<AudioMixer> {
    HOST_ASSET(AudioMixer)
public:
    // Attenuation range of a volume, as mixing desks have it; silence is the floor.
    static constexpr float MIN_DB = -80;
    static constexpr float MAX_DB = 20;

    std::string name;
    std::vector<AudioMixerGroupSettings> groups;
    std::vector<AudioMixerParameter> exposedParameters;

    void Fields(FieldVisitor& v) override {
        v("name", name); v("groups", groups); v("exposedParameters", exposedParameters);
    }

    // Sets an exposed parameter, clamped to [MIN_DB, MAX_DB] (so a volume of 0, whose decibels
    // are minus infinity, reads as silence). False for an unknown name or a value that is not a number.
    bool SetFloat(std::string_view parameter, float decibels);
    // False for an unknown name; `value` is then left as it was.
    bool GetFloat(std::string_view parameter, float& value) const;

    bool HasGroup(std::string_view group) const;
    // A reference to a group of this mixer (the mixer must be shared-owned, as loaded assets are);
    // empty when there is no such group.
    AudioMixerGroup FindGroup(std::string_view group);
    // Volume of a group in dB: its exposed parameter's value when one drives it, else its own.
    float GroupVolume(std::string_view group) const;
    // Linear gain of a group times that of every group above it.
    float GroupGain(std::string_view group) const;

    std::string Name() const;

private:
    const AudioMixerGroupSettings* Group(std::string_view group) const;
};

inline float DecibelsToLinear(float decibels) { return decibels <= AudioMixer::MIN_DB ? 0.0f : std::pow(10.0f, decibels / 20.0f); }

}  // namespace host
