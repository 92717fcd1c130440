#pragma once
// Copies an object and its children: placement, flags, components and their fields. References
// that point inside the copied hierarchy are redirected to the copies.

#include <string>
#include <unordered_map>
#include <vector>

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
//
// Fields are paired by name and checked for kind and type, so a component that lists its fields
// differently from one instance to the next is caught (an assertion in debug builds) rather
// than copied into the wrong place. What cannot be copied (that, or a component type that is not
// registered) goes to `problems`, or to the log without it; the rest of the copy is made.
Object* CopyObject(Host& host, const Object& original, Transform* parent, bool asPrototype, CopyMap* map = nullptr,
                   std::vector<std::string>* problems = nullptr);

}  // namespace host
