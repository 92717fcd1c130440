#include "host/render/AnimationClip.h"

#include <filesystem>

#include "host/core/ComponentRegistry.h"

namespace host {

HOST_REGISTER_ASSET(AnimationClip);

std::string AnimationClip::Name() const {
    if (!name.empty()) return name;
    return std::filesystem::path(AssetPath()).filename().string();
}

}  // namespace host
