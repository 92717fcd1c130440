/*
 * Copies a material under a marked name and finds the name to show for one.
 */
#include "host/render/Material.h"

#include <filesystem>

#include "host/core/ComponentRegistry.h"

namespace host {

HOST_REGISTER_ASSET(Material);

std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>();
    copy->name = Name() + " (Instance)";
    copy->color = color;
    return copy;
}

std::string Material::Name() const {
    if (!name.empty()) return name;
    // The extension stays: "skins/Enemy.json" reads "Enemy.json".
    return std::filesystem::path(AssetPath()).filename().string();
}

}  // namespace host
