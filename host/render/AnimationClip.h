#pragma once
// A clip played by an Animation: a name, a length in seconds and whether it loops.
//
//     {"type": "AnimationClip", "name": "CameraShake", "length": 0.3}

#include <string>

#include "host/core/Asset.h"

namespace host {

enum class WrapMode { Once, Loop };

class AnimationClip : public Asset {
    HOST_ASSET(AnimationClip)
public:
    std::string name;
    float length = 1;
    WrapMode wrapMode = WrapMode::Once;

    void Fields(FieldVisitor& v) override { v("name", name); v("length", length); v("wrapMode", wrapMode); }
    // `name`, else the last part of the asset path.
    std::string Name() const;
};

}  // namespace host

HOST_ENUM_NAMES(host::WrapMode, "Once", "Loop");
