#pragma once
// Copies an object and its children: placement, flags, components and their fields. References
// that point inside the copied hierarchy are redirected to the copies.

#include <unordered_map>

namespace host {

class Host;
class Object;
class Transform;
class Component;

struct CopyMap {
    std::unordered_map<const Object*, Object*> objects;
    std::unordered_map<const Component*, Component*> components;
};

// `asPrototype` makes template objects (never awake, never updated). The caller holds an
// AwakeBatch for live copies so the copy wakes whole.
Object* CopyObject(Host& host, const Object& original, Transform* parent, bool asPrototype, CopyMap* map = nullptr);

}  // namespace host
