/*
 * Keeps one table of component factories and one of asset factories, keyed by type name, and
 * creates instances from them; an unknown name gives null.
 */
#include "host/core/ComponentRegistry.h"

namespace host {

std::map<std::string, ComponentRegistry::ComponentType, std::less<>>& ComponentRegistry::Components() {
    // Built on the first call, so a registration that runs during static initialisation of another
    // source file still finds the map ready.
    static std::map<std::string, ComponentType, std::less<>> types;
    return types;
}

std::map<std::string, std::function<std::shared_ptr<Asset>()>, std::less<>>& ComponentRegistry::Assets() {
    static std::map<std::string, std::function<std::shared_ptr<Asset>()>, std::less<>> types;
    return types;
}

const ComponentRegistry::ComponentType* ComponentRegistry::FindComponent(std::string_view name) {
    auto& types = Components();
    auto it = types.find(name);
    return it == types.end() ? nullptr : &it->second;
}

std::shared_ptr<Asset> ComponentRegistry::MakeAsset(std::string_view name) {
    auto& types = Assets();
    auto it = types.find(name);
    return it == types.end() ? nullptr : it->second();
}

Component* ComponentRegistry::Add(Object& object, std::string_view typeName) {
    // The object's own transform is handed back, so "Transform" needs no table entry and no second
    // one is made.
    if (typeName == "Transform") return &object.transform();
    const ComponentType* type = FindComponent(typeName);
    if (!type) return nullptr;
    return &object.AddComponentInstance(type->make(), type->hooks);
}

}  // namespace host
