/*
 * Copies an object tree in two passes. CopyStructure first walks the original, making objects and
 * components and entering each original with its copy in the CopyMap; CopyObject then goes through
 * the recorded component pairs and fills in their fields. The order matters because a field may
 * refer to a component later in the tree, which can be redirected once its copy exists. Fields go
 * through CopyValue, which switches on the kind and calls itself for lists, optionals and, by way
 * of CopyRecord, records.
 */
#include "host/core/ObjectCopy.h"

#include <cassert>
#include <string_view>

#include "host/core/Asset.h"
#include "host/core/FieldJson.h"
#include "host/core/Host.h"
#include "host/core/Log.h"

namespace host {

namespace {

// Where a copy's problems go, and whose fields are being copied, for the report.
struct CopySink {
    std::vector<std::string>* problems;
    void Add(std::string message) const {
        if (problems) problems->push_back(std::move(message));
        else Log::Error(message);
    }
};

// The field being copied, as a chain up to its component: named only when something goes wrong,
// so a copy builds no names.
struct Trail {
    // Links live on the stack of the copying calls and point outward, so a Trail must not be kept
    // after the call it was passed to.
    const Trail* outer;
    const Component* component;  // set on the outermost link
    std::string_view name;
    // Recurses outward first, so field speed in record motor reads as the object's path, the type
    // name, then .motor.speed. List elements pass on their list's trail, so no index shows.
    std::string Describe() const {
        if (!outer) return component->gameObject().Path() + " " + component->TypeName();
        return outer->Describe() + "." + std::string(name);
    }
};

void CopyValue(const FieldRef& src, const FieldRef& dst, const CopyMap& map, const CopySink& sink, const Trail& owner);

// Same kind is not enough: two lists, enums or references of different types differ by their
// operations.
bool SameType(const FieldRef& a, const FieldRef& b) { return a.kind == b.kind && a.ops == b.ops; }

void CopyFields(const std::vector<NamedField>& from, const std::vector<NamedField>& to, const CopyMap& map,
                const CopySink& sink, const Trail& owner) {
    for (std::size_t i = 0; i < from.size(); ++i) {
        const NamedField& source = from[i];
        // The same index is tried first and the search by name is the fallback. With speed, target
        // against target, speed, index 0 does not match and the scan finds speed at 1.
        const NamedField* target = i < to.size() && to[i].name == source.name ? &to[i] : nullptr;
        for (std::size_t j = 0; !target && j < to.size(); ++j)
            if (to[j].name == source.name) target = &to[j];
        // CopyValue casts raw pointers by the source's kind, so a pair of different types must not
        // get past this check.
        if (!target || !SameType(source.field, target->field)) {
            sink.Add(Trail{&owner, nullptr, source.name}.Describe() +
                     (target ? ": the copy lists this field with another type" : ": the copy does not list this field") +
                     "; it keeps its default");
            assert(!"a component must list the same fields, of the same types, in every instance");
            continue;
        }
        CopyValue(source.field, target->field, map, sink, Trail{&owner, nullptr, source.name});
    }
}

// Running one fields function on both addresses gives two lists that point into src and dst, so
// nested fields are paired and checked like a component's own.
void CopyRecord(void (*fields)(void*, FieldVisitor&), void* src, void* dst, const CopyMap& map, const CopySink& sink,
                const Trail& owner) {
    FieldCollector a, b;
    fields(src, a);
    fields(dst, b);
    CopyFields(a.fields, b.fields, map, sink, owner);
}

template <class T> void Assign(const FieldRef& s, const FieldRef& d) { *static_cast<T*>(d.ptr) = *static_cast<const T*>(s.ptr); }

// Redirects references through the map: a target with an entry becomes its copy, one without stays
// as it is, so the copy shares references that lead out of the tree.
void CopyValue(const FieldRef& s, const FieldRef& d, const CopyMap& map, const CopySink& sink, const Trail& owner) {
    switch (s.kind) {
        case FieldKind::Bool: Assign<bool>(s, d); return;
        case FieldKind::Int: Assign<int>(s, d); return;
        case FieldKind::Float: Assign<float>(s, d); return;
        case FieldKind::Double: Assign<double>(s, d); return;
        case FieldKind::String: Assign<std::string>(s, d); return;
        case FieldKind::Vector2: Assign<Vector2>(s, d); return;
        case FieldKind::Vector3: Assign<Vector3>(s, d); return;
        case FieldKind::Vector4: Assign<Vector4>(s, d); return;
        case FieldKind::Rotation: Assign<Quaternion>(s, d); return;
        case FieldKind::Color: Assign<Color>(s, d); return;
        case FieldKind::TemplateRef: Assign<TemplateRef>(s, d); return;
        case FieldKind::Enum: d.As<EnumOps>().set(d.ptr, s.As<EnumOps>().get(s.ptr)); return;
        case FieldKind::ObjectRef: {
            // A destroyed target reads as null and finds no entry, so the copy's reference becomes
            // null.
            Object* target = static_cast<const Ref<Object>*>(s.ptr)->Get();
            if (auto it = map.objects.find(target); it != map.objects.end()) target = it->second;
            *static_cast<Ref<Object>*>(d.ptr) = target;
            return;
        }
        case FieldKind::ComponentRef: {
            Component* target = s.As<ComponentRefOps>().get(s.ptr);
            if (auto it = map.components.find(target); it != map.components.end()) target = it->second;
            d.As<ComponentRefOps>().set(d.ptr, target);
            return;
        }
        case FieldKind::AssetRef: d.As<AssetRefOps>().set(d.ptr, s.As<AssetRefOps>().share(s.ptr)); return;
        case FieldKind::Event: {
            auto& dst = *static_cast<Event*>(d.ptr);
            // Drops listeners the new component may have added itself, so the original's
            // persistent ones do not come on top of them.
            dst = Event{};
            for (Event::Listener l : static_cast<const Event*>(s.ptr)->Persistent()) {
                if (auto it = map.objects.find(l.target.Get()); it != map.objects.end()) l.target = it->second;
                dst.AddPersistent(std::move(l));
            }
            return;
        }
        case FieldKind::Array: {
            const auto& so = s.As<ArrayOps>();
            const auto& dop = d.As<ArrayOps>();
            const std::size_t n = so.size(s.ptr);
            // The elements must exist before at() can refer to them; an empty source empties a
            // list that had defaults.
            dop.resize(d.ptr, n);
            for (std::size_t i = 0; i < n; ++i) CopyValue(so.at(s.ptr, i), dop.at(d.ptr, i), map, sink, owner);
            return;
        }
        case FieldKind::Optional: {
            const auto& so = s.As<OptionalOps>();
            const auto& dop = d.As<OptionalOps>();
            if (!so.has(s.ptr)) { dop.reset(d.ptr); return; }
            dop.emplace(d.ptr);
            CopyValue(so.value(s.ptr), dop.value(d.ptr), map, sink, owner);
            return;
        }
        case FieldKind::Record: CopyRecord(s.As<RecordOps>().fields, s.ptr, d.ptr, map, sink, owner); return;
    }
}

Object& CopyStructure(Host& host, const Object& original, Transform* parent, bool asPrototype, CopyMap& map,
                      std::vector<std::pair<const Component*, Component*>>& pairs, const CopySink& sink) {
    Object& copy = asPrototype ? host.CreatePrototype(original.name, parent) : host.CreateObject(original.name, parent);
    // Keyed by the original's address, which CopyValue looks up. The transform gets its own entry
    // because the component loop skips it.
    map.objects[&original] = &copy;
    map.components[&original.transform()] = &copy.transform();
    copy.SetLayer(original.layer());
    // Inactive before anything is added, so nothing wakes that should not.
    copy.SetActive(original.activeSelf());
    // Local values are copied, so under another parent the copy keeps its offset, not its world
    // position.
    const Transform& ot = original.transform();
    copy.transform().SetLocalPosition(ot.localPosition());
    copy.transform().SetLocalRotation(ot.localRotation());
    copy.transform().SetLocalScale(ot.localScale());
    for (auto& c : original.Components()) {
        if (c.get() == &ot) continue;
        const auto* type = ComponentRegistry::FindComponent(c->TypeName());
        if (!type) {
            sink.Add(original.Path() + ": " + c->TypeName() + " is not a registered component type; the copy is made without it");
            continue;
        }
        auto made = type->make();
        // Set before the component joins the object, so a disabled one is already disabled when it
        // is added.
        made->SetEnabledSilently(c->enabled());
        Component& added = copy.AddComponentInstance(std::move(made), type->hooks);
        map.components[c.get()] = &added;
        pairs.emplace_back(c.get(), &added);
    }
    // A child being destroyed is left out with everything below it.
    for (Transform* child : ot.Children())
        if (!child->gameObject().IsDestroying())
            CopyStructure(host, child->gameObject(), &copy.transform(), asPrototype, map, pairs, sink);
    return copy;
}

}  // namespace

// A map passed in is added to, not cleared, so entries it already holds redirect references too.
Object* CopyObject(Host& host, const Object& original, Transform* parent, bool asPrototype, CopyMap* mapOut,
                   std::vector<std::string>* problems) {
    CopyMap local;
    CopyMap& map = mapOut ? *mapOut : local;
    const CopySink sink{problems};
    std::vector<std::pair<const Component*, Component*>> pairs;
    Object& root = CopyStructure(host, original, parent, asPrototype, map, pairs, sink);
    // Starts when the whole tree exists, so a reference from the first component to the last finds
    // its copy.
    for (auto& [from, to] : pairs) {
        FieldCollector a, b;
        const_cast<Component*>(from)->Fields(a);
        to->Fields(b);
        CopyFields(a.fields, b.fields, map, sink, Trail{nullptr, from, {}});
        // This component's fields are set by now, but those later in pairs still hold their
        // defaults, so OnValidate cannot rely on them.
        to->OnValidate();
    }
    return &root;
}

}  // namespace host
