#pragma once
// Component and asset types by name, so content can create them ("type": "AdsManager").

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/Asset.h"
#include "host/core/Object.h"

namespace host {

class ComponentRegistry {
public:
    struct ComponentType {
        std::function<std::unique_ptr<Component>()> make;
        unsigned hooks = 0;
    };

    template <class T>
    static bool Register() {
        Components()[T::StaticTypeName()] = ComponentType{[] { return std::make_unique<T>(); }, HooksOf<T>()};
        return true;
    }
    template <class T>
    static bool RegisterAsset() {
        Assets()[T::StaticTypeName()] = [] { return std::shared_ptr<Asset>(std::make_shared<T>()); };
        return true;
    }

    static const ComponentType* FindComponent(std::string_view name);
    static std::shared_ptr<Asset> MakeAsset(std::string_view name);

    // Adds a component by type name to an object; null when the name is unknown.
    static Component* Add(Object& object, std::string_view typeName);

private:
    static std::map<std::string, ComponentType, std::less<>>& Components();
    static std::map<std::string, std::function<std::shared_ptr<Asset>()>, std::less<>>& Assets();
};

}  // namespace host
