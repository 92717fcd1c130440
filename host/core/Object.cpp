/*
 * Keeps an object's components and active state in step. SetActive feeds RefreshHierarchyActive,
 * which runs the enable or disable hooks here and then descends to the children. Components added
 * to a live object are registered with the host and, if the object is active, woken at once or
 * queued while an awake batch is open.
 */
#include "host/core/Object.h"

#include <stdexcept>

#include "host/core/Host.h"
#include "host/core/RoutineScheduler.h"
#include "host/core/Log.h"

namespace host {

Object::Object(Host& h, std::string objectName, bool isPrototype)
    : name(std::move(objectName)), owner(&h), prototype(isPrototype) {
    auto t = std::make_unique<Transform>();
    // Set before the add, because AddComponentInstance copies it into the placement of each
    // component, the Transform's own included.
    transformComponent = t.get();
    AddComponentInstance(std::move(t), 0);
}

Object::~Object() {
    // Components go before the object's own token expires, children are freed by the host.
    components.clear();
}

void Object::SetLayer(int value) {
    if (value < 0 || value > 31) {
        Log::Warning("layer " + std::to_string(value) + " of " + Path() + " is outside 0..31; kept " +
                     std::to_string(objectLayer));
        return;
    }
    objectLayer = value;
}

void Object::SetActive(bool active) {
    if (selfActive == active) return;
    selfActive = active;
    Transform* p = transformComponent->parent();
    // A root counts as having an active parent. Under an inactive parent only selfActive changes,
    // and no hook runs.
    RefreshHierarchyActive(p ? p->gameObject().activeInHierarchy() : true);
}

void Object::RefreshHierarchyActive(bool parentActive) {
    const bool now = parentActive && selfActive;
    if (now == hierarchyActive) return;
    // Stored before the hooks run, so they see the new state and a nested SetActive compares
    // against it.
    hierarchyActive = now;
    if (!prototype && !destroyRequested) {
        if (now) ActivateComponents();
        else DeactivateComponents();
    }
    // Children may be destroyed or re-parented by the hooks; walk a copy.
    const std::vector<Transform*> kids = transformComponent->Children();
    for (Transform* c : kids) c->gameObject().RefreshHierarchyActive(now);
}

void Object::ActivateComponents() {
    // Walks by index and rereads the size, since a hook may add components and make the vector
    // reallocate.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->destroyRequested) continue;
        if (!c->awoken) {
            if (owner->awakeBatchDepth > 0) owner->QueueAwake(*c);
            else owner->Wake(*c);
        } else if (c->isEnabled && !c->enabledCalled) {
            // Set before OnEnable, so a nested activation does not call the hook a second time.
            c->enabledCalled = true;
            owner->QueueStart(*c);
            try { c->OnEnable(); } catch (const std::exception& e) { Log::Error(std::string("OnEnable of ") + c->TypeName() + " on " + Path() + ": " + e.what()); }
        }
        if (!hierarchyActive) return;  // a hook deactivated us again
    }
}

void Object::DeactivateComponents() {
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        // Routines stop for every component, even one whose OnEnable was not called, and before
        // its OnDisable runs.
        owner->Routines().StopAll(*c);
        if (c->enabledCalled) {
            c->enabledCalled = false;
            try { c->OnDisable(); } catch (const std::exception& e) { Log::Error(std::string("OnDisable of ") + c->TypeName() + " on " + Path() + ": " + e.what()); }
        }
    }
}

void Object::DontDestroyOnLoad() {
    Object& r = transformComponent->root()->gameObject();
    r.survives = true;
}

bool Object::SurvivesSceneLoad() const {
    // The root is looked up at each call, so an object moved under another root follows that
    // root's mark.
    return transformComponent->root()->gameObject().survives;
}

std::string Object::Path() const {
    std::string path = name;
    for (Transform* p = transformComponent->parent(); p; p = p->parent()) path = p->gameObject().name + "/" + path;
    return path;
}

Component* Object::GetComponentByName(std::string_view typeName) const {
    for (auto& c : components)
        if (!c->destroyRequested && typeName == c->TypeName()) return c.get();
    return nullptr;
}

Component& Object::AddComponentInstance(std::unique_ptr<Component> component, unsigned hooks) {
    Component* c = component.get();
    c->object = this;
    c->placement = transformComponent ? transformComponent : static_cast<Transform*>(c);
    c->hooks = hooks;
    components.push_back(std::move(component));
    // Prototype components are stored but never registered or woken. On an inactive live object
    // they are registered, and their Awake waits for ActivateComponents.
    if (prototype || destroyRequested) return *c;
    owner->RegisterComponent(*c);
    if (hierarchyActive) {
        if (owner->awakeBatchDepth > 0) owner->QueueAwake(*c);
        else owner->Wake(*c);
    }
    return *c;
}

}  // namespace host
