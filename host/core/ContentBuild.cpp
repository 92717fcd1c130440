/*
 * Turns parsed scene JSON into live objects, going down through children by recursion and filling
 * component fields by name. One BuildContext travels through the whole build: it holds the place
 * being read, for reports, and gathers the references still to be pointed at something and the
 * components to validate. References are settled once the last object exists, then overrides are
 * applied, then OnValidate runs. A faulty member is reported and passed over, so the rest of the
 * scene still loads.
 */
#include "host/core/ContentLoaderParts.h"

#include <algorithm>

#include "host/core/ComponentRegistry.h"
#include "host/core/Host.h"
#include "host/core/ObjectCopy.h"

namespace host {

using nlohmann::json;

namespace {

// A member name as a JSON pointer token ('/' and '~' escaped).
std::string PointerToken(const std::string& key) {
    // A single pass keeps the '~' of an escape from being escaped again: "a/b~c" gives "a~1b~0c".
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

// A member outside this list is reported but does not stop the object from being built. The report
// in BuildObject spells out the same names, so change both together.
const char* const ObjectKeys[] = {"name", "active", "layer", "position", "rotation", "scale", "survives",
                                  "components", "children", "instance", "overrides"};

}  // namespace

// Gives nullopt only when the document is not a scene. A scene with an empty list, or one whose
// entries all failed, gives an empty vector instead. The vector holds the top objects, not their
// children.
std::optional<std::vector<Object*>> ContentLoader::BuildObjects(std::shared_ptr<SourceFile> src) {
    const json& doc = src->doc;
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        Report(src->label + ":1: a scene is {\"objects\": [...]}, found " + DescribeJson(doc));
        return std::nullopt;
    }
    BuildContext ctx(*this, src);
    std::vector<Object*> built;
    for (std::size_t i = 0; i < doc["objects"].size(); ++i)
        if (Object* o = BuildObject(doc["objects"][i], nullptr, ctx, "/objects/" + std::to_string(i))) built.push_back(o);
    // Must wait until the loop is done: an early object may refer to one further down the list.
    ResolvePending(ctx, nullptr);
    ApplyOverridesTo(built);
    // Runs last, so components see resolved references and overridden values. A component is in
    // the list once for its entry and once more for each override on it, so OnValidate may run
    // several times on it.
    for (Component* c : ctx.built) c->OnValidate();
    return built;
}

// Builds one entry with everything below it and returns null when it is left out. On entry
// ctx.object is the parent, or null at the top; it is the same again on return, so that siblings
// are reported under the right object.
Object* ContentLoader::BuildObject(const json& entry, Transform* parent, BuildContext& ctx, const std::string& pointer) {
    ctx.pointer = pointer;
    ctx.component = nullptr;
    ctx.fieldName.clear();
    Object* const outer = ctx.object;
    if (!entry.is_object()) {
        Report(ctx.Where() + (outer ? " child" : "") + ": an object is {\"name\": ..., \"components\": [...]}, found " + DescribeJson(entry));
        return nullptr;
    }
    // Top entries are at depth 0, so depths 0 to MaxDepth - 1 are built. The check comes before
    // anything is created, so a refused entry leaves no object behind.
    if (ctx.depth >= MaxDepth) {
        // Deeper than any level needs: refuse rather than recurse without bound.
        Report(ctx.Where() + ": objects nested more than " + std::to_string(MaxDepth) +
               " levels deep are left out, with everything below them");
        return nullptr;
    }
    std::string name = "Object";
    if (entry.contains("name")) {
        if (entry["name"].is_string()) name = entry["name"].get<std::string>();
        else Report(ctx.Where() + ": an object's name must be a text, found " + DescribeJson(entry["name"]));
    }

    Object* object = nullptr;
    if (entry.contains("instance")) {
        // A copy of a template, placed and renamed here.
        std::string error;
        std::shared_ptr<const Template> t;
        if (entry["instance"].is_string()) t = LoadTemplate(entry["instance"].get<std::string>(), &error);
        else error = "\"instance\" must be a template path, found " + DescribeJson(entry["instance"]);
        if (!t) {
            // No object exists yet: name the one this entry would have made.
            ctx.pointer = pointer + "/instance";
            // With the object cleared, Where prints only the file and line, and the path built by
            // hand below follows it. Otherwise the parent's path would be printed twice.
            ctx.object = nullptr;
            const std::string path = (parent ? parent->gameObject().Path() + "/" : std::string()) + name;
            Report(ctx.Where() + path + ": the object is left out: " + error);
            ctx.object = outer;
            return nullptr;
        }
        ctx.pointer = pointer + "/instance";
        const std::string where = ctx.Where() + " instance of " + t->Path();
        object = CopyTemplate(*t, parent, &ctx, where);
        // Without a name of its own the entry keeps the copy's name; the default "Object" would
        // overwrite it further down.
        if (!entry.contains("name")) name = object->name;
    } else {
        object = ctx.prototype ? &host.CreatePrototype(name, parent) : &host.CreateObject(name, parent);
    }
    object->name = name;
    // The first object made in a prototype build is the root. This is set before the children are
    // built, so nested objects find it taken.
    if (ctx.prototype && !ctx.templateRoot) ctx.templateRoot = object;
    ctx.object = object;
    // Reported once the object exists, so the report names it rather than its parent.
    for (auto& [key, _] : entry.items())
        if (std::find(std::begin(ObjectKeys), std::end(ObjectKeys), key) == std::end(ObjectKeys)) {
            ctx.pointer = pointer + "/" + key;
            Report(ctx.Where() + ": unknown object member \"" + key + "\" (known: name, active, layer, position, rotation, scale, survives, components, children, instance, overrides)");
        }

    // Returns whether the key is present, not whether its value could be used. Callers therefore
    // pass in the current value: after a mismatch it is unchanged and setting it again does no
    // harm. The pointer stays on the key afterwards, which gives later reports the right line.
    auto readInto = [&](const char* key, auto& value) {
        if (!entry.contains(key)) return false;
        ctx.pointer = pointer + "/" + key;
        ctx.fieldName = key;
        ReadField(entry[key], MakeFieldRef(value), ctx);
        ctx.fieldName.clear();
        return true;
    };
    // For a template copy the current state is what the template brought, so members missing from
    // the entry leave that as it is.
    bool active = object->activeSelf();
    if (readInto("active", active)) object->SetActive(active);
    int layer = object->layer();
    if (readInto("layer", layer)) {
        // 0 and 31 are accepted; 32 or -1 is reported and the object keeps the layer it had.
        if (layer < 0 || layer > 31) Report(ctx.Where() + ": layer must be 0..31, found " + std::to_string(layer));
        else object->SetLayer(layer);
    }
    Vector3 v = object->transform().localPosition();
    if (readInto("position", v)) object->transform().SetLocalPosition(v);
    Quaternion q = object->transform().localRotation();
    if (readInto("rotation", q)) object->transform().SetLocalRotation(q);
    v = object->transform().localScale();
    if (readInto("scale", v)) object->transform().SetLocalScale(v);
    // Only true has an effect; false is the same as leaving the member out.
    bool survives = false;
    if (readInto("survives", survives) && survives) object->DontDestroyOnLoad();

    // Components come before overrides, which look them up by name. Children come last, so an
    // override can reach the children a template brought, but not those listed in this same entry.
    if (entry.contains("components")) {
        const json& list = entry["components"];
        if (!list.is_array()) {
            ctx.pointer = pointer + "/components";
            Report(ctx.Where() + ": components must be a list, found " + DescribeJson(list));
        } else {
            for (std::size_t i = 0; i < list.size(); ++i) {
                ctx.object = object;
                BuildComponent(list[i], *object, ctx, pointer + "/components/" + std::to_string(i));
            }
        }
    }
    if (entry.contains("overrides")) {
        const json& o = entry["overrides"];
        ctx.pointer = pointer + "/overrides";
        ctx.component = nullptr;
        if (!o.is_object()) Report(ctx.Where() + ": overrides must be an object {\"Child/Component.Field\": value}, found " + DescribeJson(o));
        else
            for (auto& [path, value] : o.items()) {
                ctx.pointer = pointer + "/overrides/" + PointerToken(path);
                // The search for the dot starts at the last slash, so dots in object names above
                // it do not count. "Panel/v1.2/Button.Size" splits into "Panel/v1.2/Button" and
                // "Size".
                const auto dot = path.find('.', path.rfind('/') == std::string::npos ? 0 : path.rfind('/'));
                std::string error = "expected \"Component.Field\" or \"Child/Path/Component.Field\"";
                bool ok = false;
                if (dot != std::string::npos) {
                    const std::string left = path.substr(0, dot), field = path.substr(dot + 1);
                    const auto slash = left.rfind('/');
                    // Without a slash the left part is a component on this object. With one, the
                    // text before the last slash is the path of a child and the rest is the
                    // component: "Panel/Button" means Button on the child Panel.
                    Object* target = slash == std::string::npos ? object : (object->transform().Find(left.substr(0, slash)) ? &object->transform().Find(left.substr(0, slash))->gameObject() : nullptr);
                    Component* comp = target ? target->GetComponentByName(slash == std::string::npos ? left : left.substr(slash + 1)) : nullptr;
                    if (comp) ok = OverrideField(*comp, field, value, ctx, &error);
                    else error = "nothing at \"" + left + "\" below this object";
                }
                // A failed override does not stop the ones after it.
                if (!ok) Report(ctx.Where() + ": override \"" + path + "\": " + error);
            }
    }
    if (entry.contains("children")) {
        const json& list = entry["children"];
        if (!list.is_array()) {
            ctx.pointer = pointer + "/children";
            Report(ctx.Where() + ": children must be a list, found " + DescribeJson(list));
        } else {
            for (std::size_t i = 0; i < list.size(); ++i) {
                ctx.object = object;
                ++ctx.depth;
                // The depth is raised only around the call, so siblings share one depth and the
                // count is back where it was when the list ends.
                const bool built = BuildObject(list[i], &object->transform(), ctx, pointer + "/children/" + std::to_string(i)) != nullptr;
                --ctx.depth;
                // If MaxDepth were 4, an object at depth 3 would have all its children refused at
                // depth 4. The first refusal ends the list, which would otherwise repeat the same
                // report for each child.
                if (!built && ctx.depth + 1 >= MaxDepth) break;  // the rest are as deep: reported once
            }
        }
    }
    ctx.object = outer;
    ctx.component = nullptr;
    return object;
}

// Adds one component to the object, or uses its transform, and reads the entry's members into it.
// An entry without a known type adds nothing; a bad field costs only that field.
void ContentLoader::BuildComponent(const json& entry, Object& object, BuildContext& ctx, const std::string& pointer) {
    ctx.pointer = pointer;
    ctx.component = nullptr;
    ctx.fieldName.clear();
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
        Report(ctx.Where() + ": a component is {\"type\": \"Name\", fields...}, found " + DescribeJson(entry));
        return;
    }
    const std::string type = entry["type"].get<std::string>();
    ctx.pointer = pointer + "/type";
    Component* c = nullptr;
    // The object already has its transform, so the entry fills that one.
    if (type == "Transform") {
        c = &object.transform();
    } else if (const auto* t = ComponentRegistry::FindComponent(type)) {
        auto made = t->make();
        // Set before the component is attached, so it is already in its wanted state when the
        // object takes it in. A value that is not a boolean is reported further down, once
        // ctx.component can name the component.
        if (entry.contains("enabled") && entry["enabled"].is_boolean()) made->SetEnabledSilently(entry["enabled"].get<bool>());
        c = &object.AddComponentInstance(std::move(made), t->hooks);
    } else {
        Report(ctx.Where() + ": unknown component type \"" + type + "\"; the component is left out");
        return;
    }
    ctx.component = c;
    // Queued for the OnValidate pass at the end of the build, when all fields have their values.
    ctx.built.push_back(c);
    if (entry.contains("enabled") && !entry["enabled"].is_boolean()) {
        ctx.pointer = pointer + "/enabled";
        Report(ctx.Where() + ".enabled: expected true or false, found " + DescribeJson(entry["enabled"]));
    }
    FieldCollector fields;
    c->Fields(fields);
    for (auto& [key, value] : entry.items()) {
        if (key == "type" || key == "enabled") continue;
        ctx.pointer = pointer + "/" + key;
        // Points into the collector's list, so fields must outlive the loop. If two fields had the
        // same name, the last would win.
        const FieldRef* field = nullptr;
        for (auto& nf : fields.fields)
            if (nf.name == key) field = &nf.field;
        if (!field) {
            // Set only for the report, so that it names the member, and cleared again so that it
            // does not show up in later ones.
            ctx.fieldName = key;
            Report(ctx.Where() + ": " + type + " has no field \"" + key + "\"");
            ctx.fieldName.clear();
            continue;
        }
        ctx.fieldName = key;
        ReadField(value, *field, ctx);
        ctx.fieldName.clear();
    }
    ctx.component = nullptr;
}

// Settles the references gathered while reading. For a scene they are looked up in the host. For a
// template they are looked up below its root, and what is not found there is kept as an external
// reference of the template.
void ContentLoader::ResolvePending(BuildContext& ctx, Template* forTemplate) {
    for (auto& p : ctx.pending) {
        if (!forTemplate) {
            // Find may give null; PointAt reports that and leaves the field empty.
            PointAt(p, host.Find(p.path));
            continue;
        }
        // Inside a template, paths lead below its root first ("" or "." is the root).
        Object* target = nullptr;
        if (p.path.empty() || p.path == ".") target = ctx.templateRoot;
        else if (Transform* t = ctx.templateRoot->transform().Find(p.path)) target = &t->gameObject();
        if (target) {
            PointAt(p, target);
            continue;
        }
        // Not a mistake yet: the target may be an object of the scene that the template is later
        // copied into. Nothing is reported here, and origin keeps the place in the file for a
        // later message.
        Template::ExternalRef e;
        e.owner = p.owner;
        // The exact place (a list element, a record member), not only the top field.
        e.field = p.event ? ChainOf(*p.owner, p.event, FieldKind::Event) : ChainOf(*p.owner, p.field.ptr, p.field.kind);
        // When the search finds no exact place, the name of the top field is used.
        if (e.field.empty()) e.field = p.chain;
        e.target = p.path;
        e.targetComponent = p.component;
        e.listener = p.event != nullptr;
        e.listenerIndex = p.listenerIndex;
        e.origin = p.origin;
        forTemplate->externals.push_back(std::move(e));
    }
    // Emptied so that a later call with this context does not settle the same references again.
    ctx.pending.clear();
}

// Writes the target into the event listener or field that was waiting for it. A null target is
// reported, so callers need not check their lookup.
void ContentLoader::PointAt(const PendingRef& p, Object* target) {
    if (!target) {
        Report(p.origin + ": the reference \"" + p.path + "\" leads to no object; the field stays empty");
        return;
    }
    if (p.event) {
        // Found by index: a pointer taken while reading would dangle once the list grew with
        // further listeners.
        auto& l = p.event->Persistent()[p.listenerIndex];
        l.target = target;
        // The listener keeps its target even when the component is missing; that is only reported.
        // "GameObject" stands for the object itself and is not looked up as a component.
        if (!p.component.empty() && p.component != "GameObject" && !target->GetComponentByName(p.component))
            Report(p.origin + ": " + target->Path() + " has no " + p.component + " for the listener \"" + l.operation + "\"");
        return;
    }
    // The kind decides the cast, so an ObjectRef field must really point at a Ref<Object>.
    if (p.field.kind == FieldKind::ObjectRef) {
        *static_cast<Ref<Object>*>(p.field.ptr) = target;
        return;
    }
    const auto& ops = p.field.As<ComponentRefOps>();
    // Without a component name the field's own type picks the component; with one, the name does,
    // and the type is tested when it is set.
    Component* c = p.component.empty() ? ops.find(*target) : target->GetComponentByName(p.component);
    if (!c) {
        Report(p.origin + ": " + target->Path() + " has no " + (p.component.empty() ? ops.typeName : p.component) + "; the field stays empty");
        return;
    }
    if (!ops.set(p.field.ptr, c))
        Report(p.origin + ": expected a reference to " + ops.typeName + ", found " + c->TypeName() + " on " + target->Path());
}

// Returns false only when the component has no such field. A value of the wrong kind is reported
// through the context while it is read, and the result is still true, so the caller does not
// report it twice.
bool ContentLoader::OverrideField(Component& component, const std::string& name, const json& value, BuildContext& ctx,
                                  std::string* error) {
    FieldCollector fields;
    component.Fields(fields);
    const FieldRef* field = nullptr;
    for (auto& nf : fields.fields)
        if (nf.name == name) field = &nf.field;
    if (!field) {
        if (error) *error = component.TypeName() + std::string(" has no field \"") + name + "\"";
        return false;
    }
    // The override replaces what the copy brought, references still waiting for a target too
    // (a list may be resized, leaving them pointing nowhere).
    std::erase_if(ctx.pending, [&](const PendingRef& p) { return p.owner == &component && !p.chain.empty() && p.chain[0] == name; });
    // Reading an event appends listeners, so the old ones must go first or the override would add
    // to them.
    if (field->kind == FieldKind::Event) *static_cast<Event*>(field->ptr) = Event{};
    // Reports during the read should name the overridden component's own object, which may be a
    // child; the caller's object is put back afterwards.
    Object* const object = ctx.object;
    ctx.object = &component.gameObject();
    ctx.component = &component;
    ctx.fieldName = name;
    ReadField(value, *field, ctx);
    ctx.fieldName.clear();
    ctx.component = nullptr;
    ctx.object = object;
    // OnValidate is left to the end of the build, as a reference in the value may still be
    // waiting.
    ctx.built.push_back(&component);
    return true;
}

}  // namespace host
