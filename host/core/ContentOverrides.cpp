/*
 * Writes single fields of components and assets from a path and a value, over what content gave
 * them. The path is split into an owner and a field name, the owner's fields are collected, and
 * the value goes through ReadField with a context that resolves references at once and keeps an
 * error for the caller. Stored overrides reach that code by two routes, one for freshly built
 * objects and one for an asset, and both mark an entry as matched.
 */
#include "host/core/ContentLoaderParts.h"

#include <algorithm>
#include <cctype>

#include "host/core/Host.h"
#include "host/core/Log.h"

namespace host {

using nlohmann::json;

// Text that parses as JSON keeps its JSON type and the rest becomes a string: 12 gives a number,
// true a boolean, Hello the text Hello. Text that looks like a number has to be quoted, as "12",
// to stay text.
json ParseOverrideValue(const std::string& text) {
    json v = json::parse(text, nullptr, false);
    if (v.is_discarded()) return json(text);
    return v;
}

namespace {
// Looks references up in the running host right away, where BuildContext queues them. `error` is
// never cleared, so each write needs a fresh context; with several errors the last one stays.
class OverrideContext final : public FieldReadContext {
public:
    explicit OverrideContext(ContentLoader& l) : loader(l) {}
    void Reference(const FieldRef& field, const std::string& path, const std::string& comp) override {
        Object* target = Host::Current().Find(path);
        if (!target) { error = "the reference \"" + path + "\" leads to no object"; return; }
        if (field.kind == FieldKind::ObjectRef) { *static_cast<Ref<Object>*>(field.ptr) = target; return; }
        // With no component name the field's own type picks the component on the target. `set` has
        // the last word, so a named component it refuses ends in the same error as a missing one.
        const auto& ops = field.As<ComponentRefOps>();
        Component* c = comp.empty() ? ops.find(*target) : target->GetComponentByName(comp);
        if (!c || !ops.set(field.ptr, c)) error = path + " has no " + (comp.empty() ? ops.typeName : comp);
    }
    void Listener(Event&, const std::string&, const std::string&, const std::string&, const nlohmann::json&) override {
        error = "events cannot be overridden";
    }
    std::shared_ptr<Asset> LoadAsset(const std::string& path, std::string& e) override { return loader.LoadAsset(path, &e); }
    std::shared_ptr<const Template> LoadTemplate(const std::string& path, std::string& e) override { return loader.LoadTemplate(path, &e); }
    void Mismatch(const std::string& where, const std::string& expected, const nlohmann::json& found) override {
        error = "expected " + expected + (where.empty() ? "" : " at " + where) + ", found " + DescribeJson(found);
    }
    void Problem(const std::string& where, const std::string& message) override { error = message; }
    ContentLoader& loader;
    std::string error;
};

// ReadField returns nothing, so success is read from ctx.error afterwards. A failed list or record
// is not rolled back: the parts that did read keep their new values.
bool WriteNamedField(FieldVisitor* dummy, std::vector<NamedField>& fields, const std::string& name, const json& value,
                     OverrideContext& ctx, std::string* error) {
    for (auto& nf : fields)
        if (nf.name == name) {
            ReadField(value, nf.field, ctx);
            if (!ctx.error.empty()) {
                if (error) *error = ctx.error;
                return false;
            }
            return true;
        }
    if (error) {
        std::string known;
        for (auto& nf : fields) known += (known.empty() ? "" : ", ") + std::string(nf.name);
        *error = "no field \"" + name + "\" (fields: " + known + ")";
    }
    return false;
}
}  // namespace

bool ContentLoader::WriteOverride(Component& component, const std::string& field, const json& value, std::string* error) {
    FieldCollector fields;
    component.Fields(fields);
    OverrideContext ctx(*this);
    const bool ok = WriteNamedField(nullptr, fields.fields, field, value, ctx, error);
    // OnValidate runs only after a successful write.
    if (ok) component.OnValidate();
    return ok;
}

bool ContentLoader::ApplyOverride(const std::string& path, const std::string& valueText, std::string* error) {
    return ApplyOverrideValue(path, ParseOverrideValue(valueText), error);
}

bool ContentLoader::ApplyOverrideValue(const std::string& path, const json& value, std::string* error) {
    const auto slash = path.rfind('/');
    // The search starts at the last slash, so dots in parent names do not count. In
    // "A.B/Door/Lock.Targets" the last slash is at 8 and the dot found is at 13, which gives
    // "A.B/Door/Lock" and "Targets".
    const auto dot = path.find('.', slash == std::string::npos ? 0 : slash);
    if (dot == std::string::npos) {
        if (error) *error = "expected Object/Path/Component.Field or data/Asset.Field, found \"" + path + "\"";
        return false;
    }
    const std::string left = path.substr(0, dot), field = path.substr(dot + 1);
    // Assets come first, matched by the whole left side; only a path that names no loaded asset is
    // taken as object and component.
    if (auto it = assets.find(left); it != assets.end()) {
        FieldCollector fields;
        it->second->Fields(fields);
        OverrideContext ctx(*this);
        return WriteNamedField(nullptr, fields.fields, field, value, ctx, error);
    }
    const auto compSlash = left.rfind('/');
    if (compSlash == std::string::npos) {
        if (error) *error = "expected Object/Path/Component.Field, found \"" + path + "\"";
        return false;
    }
    Object* object = host.Find(left.substr(0, compSlash));
    if (!object) {
        if (error) *error = "no object \"" + left.substr(0, compSlash) + "\"";
        return false;
    }
    Component* comp = object->GetComponentByName(left.substr(compSlash + 1));
    if (!comp) {
        if (error) *error = object->Path() + " has no " + left.substr(compSlash + 1);
        return false;
    }
    return WriteOverride(*comp, field, value, error);
}

namespace {
// SDK keys, tokens and passwords set from the command line never reach the log.
bool NamesASecret(const std::string& path) {
    // Without a dot, npos + 1 wraps to 0 and the whole path is tested. The test looks for parts of
    // words in lower case, so "ApiToken" is hidden and so is "Monkey".
    std::string field = path.substr(path.rfind('.') + 1);
    std::transform(field.begin(), field.end(), field.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* word : {"key", "token", "secret", "password"})
        if (field.find(word) != std::string::npos) return true;
    return false;
}
}  // namespace

void ContentLoader::ApplyOverridesTo(const std::vector<Object*>& built) {
    for (auto& o : overrides) {
        const auto slash = o.path.rfind('/');
        const auto dot = o.path.find('.', slash == std::string::npos ? 0 : slash);
        if (dot == std::string::npos || slash == std::string::npos) continue;
        const std::string objectPath = o.path.substr(0, o.path.rfind('/', dot));
        Object* object = host.Find(objectPath);
        // Not an error: the object may come with a later load, so the entry stays unmatched.
        if (!object) continue;
        // `built` is compared with the top object, so it has to hold roots; an override for an
        // object under another root is left for that root's load.
        Object& root = object->transform().root()->gameObject();
        if (std::find(built.begin(), built.end(), &root) == built.end()) continue;  // not of this load
        std::string error;
        if (ApplyOverrideValue(o.path, o.value, &error)) {
            o.matched = true;
            Log::Info("override " + o.path + " = " + (NamesASecret(o.path) ? std::string("(a secret, not shown)") : o.value.dump()));
        } else {
            o.matched = true;  // reported once, here
            Report("override " + o.path + ": " + error);
        }
    }
}

void ContentLoader::ApplyAssetOverrides(const std::string& path, Asset& asset) {
    for (auto& o : overrides) {
        // The dot belongs to the prefix, so "data/Foo" does not catch "data/FooBar.speed". For
        // "data/Foo.speed" the field name starts at 8 + 1 = 9.
        if (o.path.rfind(path + ".", 0) != 0) continue;
        o.matched = true;
        FieldCollector fields;
        asset.Fields(fields);
        OverrideContext ctx(*this);
        std::string error;
        if (!WriteNamedField(nullptr, fields.fields, o.path.substr(path.size() + 1), o.value, ctx, &error))
            Report("override " + o.path + ": " + error);
    }
}


}  // namespace host
