/*
 * Loads templates from content or text, builds them as prototype objects and copies them into the
 * host. Loading a file goes through a cache and a stack of names still being built, since reading
 * one template's fields can ask for another. A copy takes the object tree first and then
 * re-creates the references listed in the template's externals, either queued in the caller's
 * build context or pointed at their targets at once.
 */
#include "host/core/ContentLoaderParts.h"

#include <algorithm>

#include "host/core/Host.h"
#include "host/core/Log.h"
#include "host/core/ObjectCopy.h"

namespace host {

using nlohmann::json;

std::shared_ptr<const Template> ContentLoader::LoadTemplate(const std::string& path, std::string* error) {
    if (auto it = templates.find(path); it != templates.end()) return it->second;
    // Only finished templates are in the cache, so a name on this stack means a loop, such as A
    // holding B holding A. Without the check the loading would recurse without end.
    if (std::find(loadingTemplates.begin(), loadingTemplates.end(), path) != loadingTemplates.end()) {
        if (error) *error = "the template " + path + " contains itself";
        return nullptr;
    }
    auto src = ReadSource(path + ".json", error);
    if (!src) return nullptr;
    // Has to be pushed before the build, because BuildContext calls back into LoadTemplate from
    // within it. The pop comes before the result is tested, so a failed build leaves no name
    // behind.
    loadingTemplates.push_back(path);
    auto t = BuildTemplate(src, path);
    loadingTemplates.pop_back();
    if (!t) {
        if (error) *error = src->label + ": the template could not be built";
        return nullptr;
    }
    // A failed build is not cached; the next request reads the source again.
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
    // References are resolved before OnValidate, so the components validate with those already
    // handled.
    ResolvePending(ctx, t.get());
    for (Component* c : ctx.built) c->OnValidate();
    return t;
}

// With a context the copy takes its prototype flag and its references wait in ctx->pending; with
// null the copy is live and each target is looked up immediately.
Object* ContentLoader::CopyTemplate(const Template& source, Transform* parent, BuildContext* ctx,
                                    const std::string& where) {
    CopyMap map;
    std::vector<std::string> problems;
    Object* copy = CopyObject(host, *source.root, parent, ctx && ctx->prototype, &map, &problems);
    for (const auto& problem : problems) Report(where + ": " + problem);
    for (const auto& e : source.externals) {
        // Found through the copy map, not by position: a component left out of the copy shifts
        // nothing.
        const auto it = map.components.find(e.owner);
        if (it == map.components.end()) {
            Report(e.origin + ": the reference \"" + e.target + "\" is lost: its component was not copied");
            continue;
        }
        PendingRef p;
        p.owner = it->second;
        p.path = e.target;
        p.component = e.targetComponent;
        p.origin = e.origin;
        p.chain = e.field;
        // A placeholder kind that neither branch below accepts, in case Navigate does not fill it
        // in.
        FieldRef f{FieldKind::Bool, nullptr};
        const bool found = Navigate(*p.owner, e.field, f);
        // The field must still have the kind the external recorded, and a listener index must lie
        // inside the copied event's list; otherwise the reference is reported as lost.
        if (found && e.listener && f.kind == FieldKind::Event &&
            e.listenerIndex < static_cast<Event*>(f.ptr)->Persistent().size()) {
            p.event = static_cast<Event*>(f.ptr);
            p.listenerIndex = e.listenerIndex;
        } else if (found && !e.listener && (f.kind == FieldKind::ObjectRef || f.kind == FieldKind::ComponentRef)) {
            p.field = f;
        } else {
            Report(e.origin + ": the reference \"" + e.target + "\" is lost: the copy has no such field");
            continue;
        }
        if (ctx) ctx->pending.push_back(std::move(p));
        else PointAt(p, host.Find(p.path));
    }
    return copy;
}

Object* ContentLoader::Instantiate(const Template& source, Transform* parent, const Vector3* position,
                                   const Quaternion* rotation) {
    if (!source.root) return nullptr;
    Object* copy = CopyTemplate(source, parent, nullptr, source.path);
    // Placement is set only when both position and rotation are given; one alone is ignored.
    if (position && rotation) copy->transform().SetPositionAndRotation(*position, *rotation);
    return copy;
}

}  // namespace host
