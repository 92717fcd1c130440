#pragma once
// An object in a scene: a name, an active flag, a layer, one Transform, components, and its
// place in the hierarchy (kept by the Transform).

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "host/core/Component.h"
#include "host/core/Transform.h"

namespace host {

class Host;

class Object final : public Tracked {
public:
    ~Object() override;

    std::string name;

    Host& host() const { return *owner; }
    Transform& transform() const { return *transformComponent; }

    int layer() const { return objectLayer; }
    void SetLayer(int layer);  // 0..31

    bool activeSelf() const { return selfActive; }
    bool activeInHierarchy() const { return hierarchyActive; }
    void SetActive(bool active);

    // Marks the object (its root, as only roots survive on their own) to outlive scene loads.
    void DontDestroyOnLoad();
    bool SurvivesSceneLoad() const;

    // Destroy has been requested; the object goes at the end of the frame.
    bool IsDestroying() const { return destroyRequested; }
    // An object that belongs to a template: never awake, never updated, only copied.
    bool IsPrototype() const { return prototype; }

    // Path of names from the scene root, "Services/AdsManager".
    std::string Path() const;

    template <class T, class... Args> T& AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // The same into a caller's buffer, cleared first; allocates nothing once it is large
    // enough, so a frame can ask every frame. Depth first, an object before its children.
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    // By registered type name ("Animator"), or null.
    Component* GetComponentByName(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // Adds a component made elsewhere (the content loader, by type name).
    Component& AddComponentInstance(std::unique_ptr<Component> component, unsigned hooks);

    Object(Host& owner, std::string name, bool prototype);

private:
    friend class Host;
    friend class Transform;
    void RefreshHierarchyActive(bool parentActive);
    void ActivateComponents();
    void DeactivateComponents();

    Host* owner;
    std::size_t slot = 0;  // index in the host's object table
    Transform* transformComponent = nullptr;
    std::vector<std::unique_ptr<Component>> components;
    int objectLayer = 0;
    bool selfActive = true;
    bool hierarchyActive = true;
    bool survives = false;
    bool destroyRequested = false;
    bool prototype = false;
};

template <class T>
constexpr unsigned HooksOf() {
    unsigned mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= HookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= HookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= HookLateUpdate;
    return mask;
}

template <class T, class... Args>
T& Object::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    AddComponentInstance(std::move(component), HooksOf<T>());
    return ref;
}

// A final component type that declared itself with HOST_COMPONENT: nothing derives from it, so
// its type tag matches exactly its own instances.
template <class T>
concept ExactComponentType = std::is_final_v<T> && requires { typename T::HostComponentType; } &&
                             std::is_same_v<std::remove_const_t<T>, typename T::HostComponentType>;

// The component as a T, or null.
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (ExactComponentType<T>)
        return c->TypeTag() == T::StaticTypeTag() ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}

template <class T>
T* Object::GetComponent() const {
    for (auto& c : components)
        if (auto* t = ComponentAs<T>(c.get()); t && !c->destroyRequested) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components)
        if (auto* t = ComponentAs<T>(c.get()); t && !c->destroyRequested) out.push_back(t);
    return out;
}

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform().Children())
        if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
}

template <class T>
void Object::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    out.clear();
    // Appends below each object without clearing: one buffer for the whole walk.
    struct Walk {
        static void Below(const Object& o, std::vector<T*>& into, bool inactive) {
            if (!inactive && !o.activeInHierarchy()) return;
            for (auto& c : o.components)
                if (auto* t = ComponentAs<T>(c.get()); t && !c->destroyRequested) into.push_back(t);
            for (Transform* child : o.transform().Children()) Below(child->gameObject(), into, inactive);
        }
    };
    Walk::Below(*this, out, includeInactive);
}

template <class T>
T* Object::GetComponentInParent() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

template <class T> T* Component::GetComponent() const { return object->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return object->GetComponentInChildren<T>(includeInactive);
}

template <class T> void Component::Invoke(void (T::*method)(), float seconds) {
    T* self = static_cast<T*>(this);
    ScheduleInvoke(KeyOf(method), [self, method] { (self->*method)(); }, seconds, -1);
}
template <class T> void Component::InvokeRepeating(void (T::*method)(), float seconds, float repeat) {
    T* self = static_cast<T*>(this);
    ScheduleInvoke(KeyOf(method), [self, method] { (self->*method)(); }, seconds, repeat);
}
template <class T> void Component::CancelInvoke(void (T::*method)()) { CancelInvokeKey(KeyOf(method)); }
template <class T> bool Component::IsInvoking(void (T::*method)()) const { return IsInvokingKey(KeyOf(method)); }

// Field operations for references, now that components are complete.
template <class T>
struct ComponentRefOpsFor {
    static Component* Get(const void* p) { return static_cast<const Ref<T>*>(p)->Get(); }
    static bool Set(void* p, Component* c) {
        if (!c) { *static_cast<Ref<T>*>(p) = nullptr; return true; }
        T* t = dynamic_cast<T*>(c);
        if (!t) return false;
        *static_cast<Ref<T>*>(p) = t;
        return true;
    }
    static Component* Find(Object& o) { return o.GetComponent<T>(); }
    static const char* Name() {
        if constexpr (requires { T::StaticTypeName(); }) return T::StaticTypeName();
        else return "Component";
    }
    static inline const ComponentRefOps ops{&Get, &Set, &Find, Name()};
};

}  // namespace host
