#include "host/core/ContentLoaderParts.h"

#include <algorithm>

#include "host/core/Host.h"
#include "host/core/Log.h"
#include "host/core/ObjectCopy.h"

namespace host {

using nlohmann::json;

std::shared_ptr<const Template> ContentLoader::LoadTemplate(const std::string& path, std::string* error) {
    if (auto it = templates.find(path); it != templates.end()) return it->second;
    if (std::find(loadingTemplates.begin(), loadingTemplates.end(), path) != loadingTemplates.end()) {
        if (error) *error = "the template " + path + " contains itself";
        return nullptr;
    }
    auto src = ReadSource(path + ".json", error);
    if (!src) return nullptr;
    loadingTemplates.push_back(path);
    auto t = BuildTemplate(src, path);
    loadingTemplates.pop_back();
    if (!t) {
        if (error) *error = src->label + ": the template could not be built";
        return nullptr;
    }
    templates[path] = t;
    return t;
}

std::shared_ptr<const Template> ContentLoader::TemplateFromText(const std::string& text, const std::string& label) {
    std::string error;
    auto src = ParseSource(text, label, &error);
    if (!src) {
        Report(error);
        return nullptr;
    }
    return BuildTemplate(src, label);
}

std::shared_ptr<const Template> ContentLoader::BuildTemplate(std::shared_ptr<SourceFile> src, const std::string& path) {
    auto t = std::make_shared<Template>();
    t->path = path;
    BuildContext ctx(*this, src);
    ctx.prototype = true;
    t->root = BuildObject(src->doc, nullptr, ctx, "");
    if (!t->root) return nullptr;
    ResolvePending(ctx, t.get());
    for (Component* c : ctx.built) c->OnValidate();
    return t;
}

Object* ContentLoader::Instantiate(const Template& source, Transform* parent, const Vector3* position,
                                   const Quaternion* rotation) {
    if (!source.root) return nullptr;
    Object* copy = CopyObject(host, *source.root, parent, false);
    if (position && rotation) copy->transform().SetPositionAndRotation(*position, *rotation);
    for (const auto& e : source.externals) {
        Object* from = FollowIndexPath(*copy, ParseIndexPath(e.objectPath));
        Object* target = host.Find(e.target);
        if (!from || e.component >= from->Components().size()) continue;
        Component& owner = *from->Components()[e.component];
        if (!target) {
            Log::Error(e.origin + ": the reference \"" + e.target + "\" leads to no object in the scene; the field stays empty");
            continue;
        }
        FieldRef f{FieldKind::Bool, nullptr};
        if (!Navigate(owner, e.field, f)) continue;
        if (e.listener && f.kind == FieldKind::Event) {
            auto& list = static_cast<Event*>(f.ptr)->Persistent();
            if (e.listenerIndex < list.size()) list[e.listenerIndex].target = target;
        } else if (f.kind == FieldKind::ObjectRef) {
            *static_cast<Ref<Object>*>(f.ptr) = target;
        } else if (f.kind == FieldKind::ComponentRef) {
            const auto& ops = f.As<ComponentRefOps>();
            Component* c = e.targetComponent.empty() ? ops.find(*target) : target->GetComponentByName(e.targetComponent);
            if (!c || !ops.set(f.ptr, c))
                Log::Error(e.origin + ": " + target->Path() + " has no " + (e.targetComponent.empty() ? ops.typeName : e.targetComponent));
        }
    }
    return copy;
}


}  // namespace host
