#pragma once
// Shared data objects: configured once in content/data, loaded once per run and shared by every
// scene that references them (GameData, LevelsDataHolderScriptable, sound data).

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/core/Fields.h"

namespace host {

class Asset : public Tracked {
public:
    ~Asset() override = default;
    virtual const char* TypeName() const = 0;
    virtual void Fields(FieldVisitor&) {}
    // Mistakes in what was read that the fields' types cannot catch (a key with too few numbers),
    // each as a JSON pointer into the file ("/curves/1/keys/2") and what is wrong. The asset
    // repairs or drops what it reports; the loader names file and line. Before OnLoaded.
    virtual void Check(std::vector<std::pair<std::string, std::string>>& problems) { (void)problems; }
    // Called once its fields (and any overrides) are read from content: the place to prepare
    // what the asset makes from them, before a scene needs it.
    virtual void OnLoaded() {}
    // Content path it was loaded from ("data/GameData"), empty when made in code.
    const std::string& AssetPath() const { return path; }

private:
    friend class ContentLoader;
    std::string path;
};

#define HOST_ASSET(Type)                                               \
public:                                                                \
    static constexpr const char* StaticTypeName() { return #Type; }   \
    const char* TypeName() const override { return #Type; }           \
                                                                       \
private:

#define HOST_REGISTER_ASSET(Type) \
    static const bool hostRegisteredAsset_##Type = ::host::ComponentRegistry::RegisterAsset<Type>()

template <class T>
struct AssetRefOpsFor {
    static const Asset* Get(const void* p) { return static_cast<const std::shared_ptr<T>*>(p)->get(); }
    static std::shared_ptr<Asset> Share(const void* p) { return *static_cast<const std::shared_ptr<T>*>(p); }
    static bool Set(void* p, const std::shared_ptr<Asset>& a) {
        if (!a) { static_cast<std::shared_ptr<T>*>(p)->reset(); return true; }
        auto t = std::dynamic_pointer_cast<T>(a);
        if (!t) return false;
        *static_cast<std::shared_ptr<T>*>(p) = std::move(t);
        return true;
    }
    static const char* Name() {
        if constexpr (requires { T::StaticTypeName(); }) return T::StaticTypeName();
        else return "Asset";
    }
    static inline const AssetRefOps ops{&Get, &Share, &Set, Name()};
};

}  // namespace host
