#include "host/core/ObjectCopy.h"

#include <cstring>

#include "host/core/Asset.h"
#include "host/core/FieldJson.h"
#include "host/core/Host.h"
#include "host/core/Log.h"

namespace host {

namespace {

void CopyValue(const FieldRef& src, const FieldRef& dst, const CopyMap& map);

void CopyRecord(void (*fields)(void*, FieldVisitor&), void* src, void* dst, const CopyMap& map) {
    FieldCollector a, b;
    fields(src, a);
    fields(dst, b);
    for (std::size_t i = 0; i < a.fields.size() && i < b.fields.size(); ++i) CopyValue(a.fields[i].field, b.fields[i].field, map);
}

template <class T> void Assign(const FieldRef& s, const FieldRef& d) { *static_cast<T*>(d.ptr) = *static_cast<const T*>(s.ptr); }

void CopyValue(const FieldRef& s, const FieldRef& d, const CopyMap& map) {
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
            dop.resize(d.ptr, n);
            for (std::size_t i = 0; i < n; ++i) CopyValue(so.at(s.ptr, i), dop.at(d.ptr, i), map);
            return;
        }
        case FieldKind::Optional: {
            const auto& so = s.As<OptionalOps>();
            const auto& dop = d.As<OptionalOps>();
            if (!so.has(s.ptr)) { dop.reset(d.ptr); return; }
            dop.emplace(d.ptr);
            CopyValue(so.value(s.ptr), dop.value(d.ptr), map);
            return;
        }
        case FieldKind::Record: CopyRecord(s.As<RecordOps>().fields, s.ptr, d.ptr, map); return;
    }
}

Object& CopyStructure(Host& host, const Object& original, Transform* parent, bool asPrototype, CopyMap& map,
                      std::vector<std::pair<const Component*, Component*>>& pairs) {
    Object& copy = asPrototype ? host.CreatePrototype(original.name, parent) : host.CreateObject(original.name, parent);
    map.objects[&original] = &copy;
    map.components[&original.transform()] = &copy.transform();
    copy.SetLayer(original.layer());
    // Inactive before anything is added, so nothing wakes that should not.
    copy.SetActive(original.activeSelf());
    const Transform& ot = original.transform();
    copy.transform().SetLocalPosition(ot.localPosition());
    copy.transform().SetLocalRotation(ot.localRotation());
    copy.transform().SetLocalScale(ot.localScale());
    for (auto& c : original.Components()) {
        if (c.get() == &ot) continue;
        const auto* type = ComponentRegistry::FindComponent(c->TypeName());
        if (!type) {
            Log::Error(std::string("cannot copy ") + c->TypeName() + " of " + original.Path() + ": the type is not registered");
            continue;
        }
        auto made = type->make();
        made->SetEnabledSilently(c->enabled());
        Component& added = copy.AddComponentInstance(std::move(made), type->hooks);
        map.components[c.get()] = &added;
        pairs.emplace_back(c.get(), &added);
    }
    for (Transform* child : ot.Children())
        if (!child->gameObject().IsDestroying())
            CopyStructure(host, child->gameObject(), &copy.transform(), asPrototype, map, pairs);
    return copy;
}

}  // namespace

Object* CopyObject(Host& host, const Object& original, Transform* parent, bool asPrototype, CopyMap* mapOut) {
    CopyMap local;
    CopyMap& map = mapOut ? *mapOut : local;
    std::vector<std::pair<const Component*, Component*>> pairs;
    Object& root = CopyStructure(host, original, parent, asPrototype, map, pairs);
    for (auto& [from, to] : pairs) {
        FieldCollector a, b;
        const_cast<Component*>(from)->Fields(a);
        to->Fields(b);
        for (std::size_t i = 0; i < a.fields.size() && i < b.fields.size(); ++i) CopyValue(a.fields[i].field, b.fields[i].field, map);
        to->OnValidate();
    }
    return &root;
}

}  // namespace host
