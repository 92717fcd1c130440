/*
 * Reads scenes, templates and assets from JSON below a content folder and builds objects from
 * them. A source is parsed into a SourceFile, and a BuildContext follows the build, noting where
 * it is and which references still need a target. Scenes settle those references in the host once
 * all objects exist; templates settle what they can below their own root and keep the rest for
 * Instantiate. Templates and assets are cached by path until ReleaseUnused drops those that only
 * the cache holds. Overrides given in the host's options are applied as each scene or asset loads.
 */
#include "host/core/ContentLoader.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "host/core/ComponentRegistry.h"
#include "host/core/FieldJson.h"
#include "host/core/Host.h"
#include "host/core/JsonLines.h"
#include "host/core/Log.h"
#include "host/core/ObjectCopy.h"

namespace host {

using nlohmann::json;

// The raw text is kept beside the parsed document because the document has no line numbers; those
// are worked out from the text.
struct ContentLoader::SourceFile {
    std::string label;  // as shown in reports: "content/scenes/Splash.json"
    std::string text;
    json doc;
    std::unique_ptr<JsonLines> lines;  // made on the first report
    // Where calls this for each reference and listener too, since their origin is noted while
    // reading, so the line index is not made for mistakes alone.
    int LineOf(const std::string& pointer) {
        if (!lines) lines = std::make_unique<JsonLines>(text);
        return lines->LineOf(pointer);
    }
};

// Lets a value be typed without quotes: 5 becomes a number, true a boolean, and Main Menu, which
// is not JSON, a text. To get the text 5, write it with its quotes. The false argument makes the
// parser return a discarded value instead of throwing.
json ParseOverrideValue(const std::string& text) {
    json v = json::parse(text, nullptr, false);
    if (v.is_discarded()) return json(text);
    return v;
}

namespace {

// Members outside this list are reported, and the object is built all the same. The report in
// BuildObject repeats these names in its text, so keep the two in step.
const char* const ObjectKeys[] = {"name", "active", "layer", "position", "rotation", "scale", "survives",
                                  "components", "children", "instance", "overrides"};

// Walks a field path ("Targets", "[2]", ".Member") to the field it names.
bool Navigate(Component& component, const std::vector<std::string>& chain, FieldRef& out) {
    // An empty path names nothing. Here and on the other failures below, out is left untouched.
    if (chain.empty()) return false;
    FieldCollector top;
    component.Fields(top);
    const FieldRef* found = nullptr;
    for (auto& nf : top.fields)
        if (nf.name == chain[0]) found = &nf.field;
    if (!found) return false;
    FieldRef f = *found;
    for (std::size_t i = 1; i < chain.size(); ++i) {
        const std::string& step = chain[i];
        if (step.size() > 2 && step.front() == '[' && f.kind == FieldKind::Array) {
            // "[2]" gives 2. The text between the brackets must be a number, or stoul throws.
            const std::size_t index = std::stoul(step.substr(1, step.size() - 2));
            if (index >= f.As<ArrayOps>().size(f.ptr)) return false;
            f = f.As<ArrayOps>().at(f.ptr, index);
        } else if (step.size() > 1 && step.front() == '.' && f.kind == FieldKind::Record) {
            FieldCollector sub;
            f.As<RecordOps>().fields(f.ptr, sub);
            bool ok = false;
            for (auto& nf : sub.fields)
                if (nf.name == step.substr(1)) { f = nf.field; ok = true; }
            if (!ok) return false;
        } else if (f.kind == FieldKind::Optional && f.As<OptionalOps>().has(f.ptr)) {
            f = f.As<OptionalOps>().value(f.ptr);
            // Looking into the optional uses up no step: the loop's own increment brings back the
            // same index, now applied to the value inside.
            --i;
        } else {
            return false;
        }
    }
    while (f.kind == FieldKind::Optional && f.As<OptionalOps>().has(f.ptr)) f = f.As<OptionalOps>().value(f.ptr);
    out = f;
    return true;
}

// The path from a field to the value at `ptr` of `kind` below it ("[2]", ".Member"), appended to
// `chain`; false when it is not there. Optionals add no step: Navigate looks through them.
bool ChainTo(const FieldRef& f, const void* ptr, FieldKind kind, std::vector<std::string>& chain) {
    // Address alone is not enough: a record and its first member can begin at the same one, and
    // the kind tells them apart.
    if (f.ptr == ptr && f.kind == kind) return true;
    switch (f.kind) {
        case FieldKind::Array: {
            const auto& ops = f.As<ArrayOps>();
            for (std::size_t i = 0, n = ops.size(f.ptr); i < n; ++i) {
                // Added before the descent and taken off after a miss, so a failed branch leaves
                // no trace in chain.
                chain.push_back("[" + std::to_string(i) + "]");
                if (ChainTo(ops.at(f.ptr, i), ptr, kind, chain)) return true;
                chain.pop_back();
            }
            return false;
        }
        case FieldKind::Record: {
            FieldCollector sub;
            f.As<RecordOps>().fields(f.ptr, sub);
            for (auto& nf : sub.fields) {
                chain.push_back("." + std::string(nf.name));
                if (ChainTo(nf.field, ptr, kind, chain)) return true;
                chain.pop_back();
            }
            return false;
        }
        case FieldKind::Optional: {
            const auto& ops = f.As<OptionalOps>();
            // Only a filled optional is entered.
            return ops.has(f.ptr) && ChainTo(ops.value(f.ptr), ptr, kind, chain);
        }
        default: return false;
    }
}

// The field path of a reference or event held somewhere in a component's fields, so a copy can
// find the same place again; empty when it is not among them.
std::vector<std::string> ChainOf(Component& component, const void* ptr, FieldKind kind) {
    // Each top field starts a fresh path. A record member inside a list comes out as {"Targets",
    // "[2]", ".Member"}.
    FieldCollector top;
    component.Fields(top);
    for (auto& nf : top.fields) {
        std::vector<std::string> chain{std::string(nf.name)};
        if (ChainTo(nf.field, ptr, kind, chain)) return chain;
    }
    return {};
}

// Index path of an object below a template root.
std::vector<std::size_t> IndexPath(const Object& root, const Object& object) {
    // Uses sibling positions rather than names, since siblings may share a name. The walk goes
    // upward and inserts at the front, so the result reads from the root down: the first child of
    // the root's second child is {1, 0}, the root itself is empty. The object must lie below the
    // root, or the walk runs on to the top of its tree.
    std::vector<std::size_t> path;
    for (const Transform* t = &object.transform(); t && t != &root.transform(); t = t->parent())
        path.insert(path.begin(), static_cast<std::size_t>(t->GetSiblingIndex()));
    return path;
}

Object* FollowIndexPath(Object& root, const std::vector<std::size_t>& path) {
    // The reverse of IndexPath, usable on a copy with the same shape. An empty path gives the
    // root, and a position past the last child gives null.
    Transform* t = &root.transform();
    for (std::size_t i : path) {
        if (i >= t->Children().size()) return nullptr;
        t = t->Children()[i];
    }
    return &t->gameObject();
}

std::string JoinIndexPath(const std::vector<std::size_t>& p) {
    // {1, 0} becomes "1/0"; the path of the root becomes an empty text.
    std::string s;
    for (std::size_t i : p) {
        if (!s.empty()) s += '/';
        s += std::to_string(i);
    }
    return s;
}
std::vector<std::size_t> ParseIndexPath(const std::string& s) {
    // Reads back what JoinIndexPath wrote. Empty parts are skipped, so an empty text gives the
    // empty path of the root.
    std::vector<std::size_t> out;
    std::stringstream in(s);
    std::string part;
    while (std::getline(in, part, '/'))
        if (!part.empty()) out.push_back(std::stoul(part));
    return out;
}

std::size_t ComponentIndex(const Object& o, const Component& c) {
    // The component must be on this object: the 0 at the end is also a valid position, so a caller
    // cannot tell it from a match.
    const auto& list = o.Components();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &c) return i;
    return 0;
}

}  // namespace

// ------------------------------------------------------------------ build context

struct BuildContext final : FieldReadContext {
    // Held by reference and used for reports and for loading further assets and templates, so a
    // context must not outlive its loader.
    ContentLoader& loader;
    std::shared_ptr<ContentLoader::SourceFile> file;
    // True while a template is built. Objects are then made as prototypes, and the first of them
    // becomes templateRoot.
    bool prototype = false;
    Object* templateRoot = nullptr;

    // Where the field being read sits.
    std::string pointer;
    // Whoever starts a read sets these together with pointer beforehand, because Reference and
    // Listener copy them into what they record. Left stale, they would put a reference under the
    // wrong owner.
    Object* object = nullptr;
    Component* component = nullptr;
    std::string fieldName;

    // One reference whose target is looked up later. If event is set, the target goes into that
    // event's listener at listenerIndex; otherwise it goes into field.
    struct Pending {
        FieldRef field{FieldKind::ObjectRef, nullptr};
        Event* event = nullptr;
        std::size_t listenerIndex = 0;
        std::string path, component, origin;
        Object* from = nullptr;
        Component* owner = nullptr;
        // Holds just the name of the top field. ResolvePending works out the exact place and falls
        // back to this when it finds none.
        std::vector<std::string> chain;
    };
    std::vector<Pending> pending;
    // Components whose OnValidate is due when the build ends.
    std::vector<Component*> built;

    BuildContext(ContentLoader& l, std::shared_ptr<ContentLoader::SourceFile> f) : loader(l), file(std::move(f)) {}

    // Gives the start of a message, such as "content/scenes/Splash.json:12: Canvas/Logo
    // Image.Size[2]". The line is left out when it is not known, the object and component when
    // none is set, and sub appears only together with a field name.
    std::string Where(const std::string& sub = {}) {
        std::string s = file->label;
        const int line = file->LineOf(pointer);
        if (line > 0) s += ":" + std::to_string(line);
        s += ": ";
        if (object) s += object->Path();
        if (component) s += std::string(" ") + component->TypeName();
        if (!fieldName.empty()) s += "." + fieldName + sub;
        return s;
    }

    void Reference(const FieldRef& field, const std::string& path, const std::string& comp) override {
        // Nothing is looked up here, since the target may stand further down in the file. The
        // origin is made at once, because by the time the reference is settled the context has
        // moved on.
        Pending p;
        p.field = field;
        p.path = path;
        p.component = comp;
        p.origin = Where();
        p.from = object;
        p.owner = component;
        p.chain = {fieldName};
        pending.push_back(std::move(p));
    }
    void Listener(Event& event, const std::string& path, const std::string& comp, const std::string& op,
                  const json& arg) override {
        // The listener is added to the event now, without a target, so that the order in the file
        // is kept; only the target waits.
        Event::Listener l;
        l.component = comp;
        l.operation = op;
        // Integers are tested before numbers in general, as is_number is true for both: 3 is
        // stored as an int and 3.5 as a float. Any other kind, such as null or a list, leaves the
        // argument at its default.
        if (arg.is_boolean()) l.argument = arg.get<bool>();
        else if (arg.is_number_integer()) l.argument = arg.get<int>();
        else if (arg.is_number()) l.argument = arg.get<float>();
        else if (arg.is_string()) l.argument = arg.get<std::string>();
        l.origin = Where();
        event.AddPersistent(l);
        Pending p;
        p.event = &event;
        // The position is noted rather than the address, which would go stale when the next
        // listener makes the list grow.
        p.listenerIndex = event.Persistent().size() - 1;
        p.path = path;
        p.component = comp;
        p.origin = l.origin;
        p.from = object;
        p.owner = component;
        p.chain = {fieldName};
        pending.push_back(std::move(p));
    }
    std::shared_ptr<Asset> LoadAsset(const std::string& path, std::string& error) override {
        return loader.LoadAsset(path, &error);
    }
    std::shared_ptr<const Template> LoadTemplate(const std::string& path, std::string& error) override {
        return loader.LoadTemplate(path, &error);
    }
    void Mismatch(const std::string& where, const std::string& expected, const json& found) override {
        loader.Report(Where(where) + ": expected " + expected + ", found " + DescribeJson(found) + "; the default is kept");
    }
    void Problem(const std::string& where, const std::string& message) override {
        loader.Report(Where(where) + ": " + message);
    }
};

// ------------------------------------------------------------------ loader

ContentLoader::ContentLoader(Host& h, std::filesystem::path r) : host(h), root(std::move(r)) {
    // Each value is parsed once, here, and waits in the list until the object or asset it names is
    // loaded.
    for (auto& [path, value] : host.Options().overrides) overrides.push_back({path, ParseOverrideValue(value)});
}

ContentLoader::~ContentLoader() = default;

// Goes both into the loader's list of problems and straight to the log.
void ContentLoader::Report(const std::string& message) {
    problems.push_back(message);
    Log::Error(message);
}

std::shared_ptr<ContentLoader::SourceFile> ContentLoader::ParseSource(std::string text, std::string label,
                                                                      std::string* error) {
    // Touches no file, so text handed in by a caller takes the same way as text read from disk.
    // Bad JSON gives null, with the line of the mistake in error if the caller asked for it.
    auto src = std::make_shared<SourceFile>();
    src->label = std::move(label);
    src->text = std::move(text);
    try {
        // Parses the stored copy, because the text parameter has been moved from. The offset in an
        // exception therefore refers to src->text too.
        src->doc = json::parse(src->text);
    } catch (const json::parse_error& e) {
        if (error)
            *error = src->label + ":" + std::to_string(JsonLines::LineAtOffset(src->text, e.byte)) +
                     ": not valid JSON: " + e.what();
        return nullptr;
    }
    return src;
}

std::shared_ptr<ContentLoader::SourceFile> ContentLoader::ReadSource(const std::string& relative, std::string* error) {
    // Starts with the last folder of the root, which keeps reports short: "scenes/Splash.json"
    // below "/app/content" is shown as "content/scenes/Splash.json".
    const std::string label = (root.filename() / relative).generic_string();
    // Binary mode turns off newline translation, so the text is exactly what the file holds.
    std::ifstream in(root / relative, std::ios::binary);
    if (!in) {
        if (error) *error = label + ": cannot read the file";
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return ParseSource(ss.str(), label, error);
}

int ContentLoader::SceneCount() {
    if (!scenesRead) {
        // Set before reading, so a missing or malformed list is reported once and counts as no
        // scenes from then on.
        scenesRead = true;
        std::string error;
        auto src = ReadSource("scenes/build.json", &error);
        if (!src) {
            // An empty root means that no content folder was given, so a missing list is not worth
            // a report.
            if (!root.empty()) Report(error);
        } else if (!src->doc.is_object() || !src->doc.contains("scenes") || !src->doc["scenes"].is_array()) {
            Report(src->label + ":1: expected {\"scenes\": [\"Name\", ...]}, found " + DescribeJson(src->doc));
        } else {
            for (auto& s : src->doc["scenes"]) {
                // An entry that is not a text takes up no index: with ["A", 3, "B"], B is scene 1.
                if (s.is_string()) sceneNames.push_back(s.get<std::string>());
                else Report(src->label + ": a scene name must be a text, found " + DescribeJson(s));
            }
        }
    }
    return static_cast<int>(sceneNames.size());
}

// Asking SceneCount makes sure the list has been read. An index outside it gives an empty name.
std::string ContentLoader::SceneName(int index) {
    if (index < 0 || index >= SceneCount()) return {};
    return sceneNames[static_cast<std::size_t>(index)];
}

// False means that the file could not be read or is not a scene at all. Objects or fields with
// mistakes are reported, and the result is still true.
bool ContentLoader::BuildScene(int index) {
    std::string error;
    auto src = ReadSource("scenes/" + SceneName(index) + ".json", &error);
    if (!src) {
        Report(error);
        return false;
    }
    return BuildObjects(src).has_value();
}

std::vector<Object*> ContentLoader::BuildFromText(const std::string& text, const std::string& label) {
    std::string error;
    auto src = ParseSource(text, label, &error);
    if (!src) {
        Report(error);
        return {};
    }
    // Lives until the function returns, so it spans the creation of the objects, the settling of
    // references and the validation.
    Host::AwakeBatch batch(host);
    return BuildObjects(src).value_or(std::vector<Object*>{});
}

// Returns the top objects. Having nothing to build is an empty list, while nullopt means that the
// document has the wrong shape.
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
    // References are settled only now, when objects later in the list exist as well.
    ResolvePending(ctx, nullptr);
    // After the references, so that a reference settled late cannot replace an overridden value.
    ApplyOverridesTo(built);
    for (Component* c : ctx.built) c->OnValidate();
    return built;
}

// Returns null when the entry is left out. The caller passes the parent twice: as the transform to
// attach to and as ctx.object, which names it in reports. Before returning, ctx.object is set back
// to the parent.
Object* ContentLoader::BuildObject(const json& entry, Transform* parent, BuildContext& ctx, const std::string& pointer) {
    ctx.pointer = pointer;
    ctx.component = nullptr;
    ctx.fieldName.clear();
    Object* const outer = ctx.object;
    if (!entry.is_object()) {
        Report(ctx.Where() + (outer ? " child" : "") + ": an object is {\"name\": ..., \"components\": [...]}, found " + DescribeJson(entry));
        return nullptr;
    }
    ctx.pointer = pointer;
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
        // A template that cannot be loaded takes the whole entry with it, children included, and
        // leaves its reason in error for the report below.
        if (entry["instance"].is_string()) t = LoadTemplate(entry["instance"].get<std::string>(), &error);
        else error = "\"instance\" must be a template path, found " + DescribeJson(entry["instance"]);
        if (!t) {
            // No object exists yet: name the one this entry would have made.
            ctx.pointer = pointer + "/instance";
            // Moves the report to the line of the "instance" member.
            ctx.object = nullptr;
            const std::string path = (parent ? parent->gameObject().Path() + "/" : std::string()) + name;
            Report(ctx.Where() + path + ": the object is left out: " + error);
            ctx.object = outer;
            return nullptr;
        }
        // A copy made inside a template must be a prototype as well. For a scene, the two nulls
        // leave the copy placed as the template has it, and the members read below can then move
        // it.
        if (ctx.prototype) object = CopyObject(host, t->Root(), parent, true);
        else object = Instantiate(*t, parent, nullptr, nullptr);
        // Takes over the copy's name, which the assignment below would otherwise replace with
        // "Object".
        if (!entry.contains("name")) name = object->name;
    } else {
        object = ctx.prototype ? &host.CreatePrototype(name, parent) : &host.CreateObject(name, parent);
    }
    object->name = name;
    // Later objects of the same template find this set already, as children are built further
    // down.
    if (ctx.prototype && !ctx.templateRoot) ctx.templateRoot = object;
    ctx.object = object;
    // Reported once the object exists, so the report names it rather than its parent.
    for (auto& [key, _] : entry.items())
        if (std::find(std::begin(ObjectKeys), std::end(ObjectKeys), key) == std::end(ObjectKeys)) {
            ctx.pointer = pointer + "/" + key;
            Report(ctx.Where() + ": unknown object member \"" + key + "\" (known: name, active, layer, position, rotation, scale, survives, components, children, instance, overrides)");
        }

    // The result tells whether the key was there. If its value does not fit, value keeps what the
    // caller put in, so callers start from the object's current state and may set it again without
    // changing anything.
    auto readInto = [&](const char* key, auto& value) {
        if (!entry.contains(key)) return false;
        ctx.pointer = pointer + "/" + key;
        ctx.fieldName = key;
        ReadField(entry[key], MakeFieldRef(value), ctx);
        ctx.fieldName.clear();
        return true;
    };
    bool active = object->activeSelf();
    if (readInto("active", active)) object->SetActive(active);
    int layer = object->layer();
    if (readInto("layer", layer)) {
        // The number is used only within range; with 32 the object keeps its layer.
        if (layer < 0 || layer > 31) Report(ctx.Where() + ": layer must be 0..31, found " + std::to_string(layer));
        else object->SetLayer(layer);
    }
    Vector3 v = object->transform().localPosition();
    if (readInto("position", v)) object->transform().SetLocalPosition(v);
    Quaternion q = object->transform().localRotation();
    if (readInto("rotation", q)) object->transform().SetLocalRotation(q);
    v = object->transform().localScale();
    if (readInto("scale", v)) object->transform().SetLocalScale(v);
    bool survives = false;
    // Needs both the key and a true value; "survives": false does nothing.
    if (readInto("survives", survives) && survives) object->DontDestroyOnLoad();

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
    // Placed after the components, which must exist to be found by name, and before this entry's
    // own children, which therefore cannot be reached from here.
    if (entry.contains("overrides")) {
        const json& o = entry["overrides"];
        ctx.pointer = pointer + "/overrides";
        ctx.component = nullptr;
        if (!o.is_object()) Report(ctx.Where() + ": overrides must be an object {\"Child/Component.Field\": value}, found " + DescribeJson(o));
        else
            for (auto& [path, value] : o.items()) {
                // Looks for the dot from the last slash on, so that an object name may contain
                // one: "Menu/v1.2/Label.Text" splits into "Menu/v1.2/Label" and "Text".
                const auto dot = path.find('.', path.rfind('/') == std::string::npos ? 0 : path.rfind('/'));
                std::string error = "expected \"Component.Field\" or \"Child/Path/Component.Field\"";
                bool ok = false;
                if (dot != std::string::npos) {
                    const std::string left = path.substr(0, dot), field = path.substr(dot + 1);
                    const auto slash = left.rfind('/');
                    // "Label" alone is a component of this object; "Menu/Label" is the component
                    // Label on the child Menu.
                    Object* target = slash == std::string::npos ? object : (object->transform().Find(left.substr(0, slash)) ? &object->transform().Find(left.substr(0, slash))->gameObject() : nullptr);
                    Component* comp = target ? target->GetComponentByName(slash == std::string::npos ? left : left.substr(slash + 1)) : nullptr;
                    // Written at once rather than queued: WriteOverride looks up a reference in
                    // the value straight away and validates the component itself.
                    if (comp) ok = WriteOverride(*comp, field, value, &error);
                    else error = "nothing at \"" + left + "\" below this object";
                }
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
                // The child takes this as its parent when it words its reports.
                ctx.object = object;
                BuildObject(list[i], &object->transform(), ctx, pointer + "/children/" + std::to_string(i));
            }
        }
    }
    // The next sibling must find the parent here, not this object.
    ctx.object = outer;
    ctx.component = nullptr;
    return object;
}

// Unknown types and entries without one are reported and add nothing. Once the component exists, a
// mistake costs only the field it is in.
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
    // The transform comes with the object, so the entry only fills its fields.
    if (type == "Transform") {
        c = &object.transform();
    } else if (const auto* t = ComponentRegistry::FindComponent(type)) {
        auto made = t->make();
        // The state is fixed before the component joins the object, so it does not have to be
        // switched off afterwards.
        if (entry.contains("enabled") && entry["enabled"].is_boolean()) made->SetEnabledSilently(entry["enabled"].get<bool>());
        c = &object.AddComponentInstance(std::move(made), t->hooks);
    } else {
        Report(ctx.Where() + ": unknown component type \"" + type + "\"; the component is left out");
        return;
    }
    // From here on reports name the component, and references read from its fields record it as
    // their owner.
    ctx.component = c;
    ctx.built.push_back(c);
    // The wrong kind is reported only now, because Where could not name the component earlier. The
    // component keeps its default state.
    if (entry.contains("enabled") && !entry["enabled"].is_boolean()) {
        ctx.pointer = pointer + "/enabled";
        Report(ctx.Where() + ".enabled: expected true or false, found " + DescribeJson(entry["enabled"]));
    }
    FieldCollector fields;
    c->Fields(fields);
    for (auto& [key, value] : entry.items()) {
        // Both were dealt with above and are not fields.
        if (key == "type" || key == "enabled") continue;
        ctx.pointer = pointer + "/" + key;
        // An address inside the collector, which therefore has to live as long as the loop.
        const FieldRef* field = nullptr;
        for (auto& nf : fields.fields)
            if (nf.name == key) field = &nf.field;
        if (!field) {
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

// Gives each waiting reference its target. With a template, a path that leads nowhere below the
// root is stored in the template; without one, the path is looked up in the host and a miss is
// reported.
void ContentLoader::ResolvePending(BuildContext& ctx, Template* forTemplate) {
    for (auto& p : ctx.pending) {
        Object* target = nullptr;
        if (forTemplate) {
            // Inside a template, paths lead below its root first ("" or "." is the root).
            if (p.path.empty() || p.path == ".") target = ctx.templateRoot;
            else if (Transform* t = ctx.templateRoot->transform().Find(p.path)) target = &t->gameObject();
            if (!target) {
                Template::ExternalRef e;
                // Stored as positions, since the addresses of the template's objects and
                // components are of no use in a copy. Instantiate walks the same positions in the
                // copy, so a copy must keep the order of children and components.
                e.objectPath = JoinIndexPath(IndexPath(*ctx.templateRoot, *p.from));
                e.component = ComponentIndex(*p.from, *p.owner);
                // The exact place (a list element, a record member), not only the top field.
                e.field = p.event ? ChainOf(*p.owner, p.event, FieldKind::Event) : ChainOf(*p.owner, p.field.ptr, p.field.kind);
                // Falls back to the top field's name when the value is not found among the fields.
                if (e.field.empty()) e.field = p.chain;
                e.target = p.path;
                e.targetComponent = p.component;
                e.listener = p.event != nullptr;
                e.listenerIndex = p.listenerIndex;
                e.origin = p.origin;
                forTemplate->externals.push_back(std::move(e));
                continue;
            }
        } else {
            target = host.Find(p.path);
        }
        // Reached with null only for a scene; a miss inside a template has already been stored and
        // skipped.
        if (!target) {
            Report(p.origin + ": the reference \"" + p.path + "\" leads to no object; the field stays empty");
            continue;
        }
        if (p.event) {
            // The index was taken when the listener was added, so no listener may be removed from
            // or put before it in the list until now.
            auto& l = p.event->Persistent()[p.listenerIndex];
            l.target = target;
            // A missing component is reported, but the listener keeps its target. "GameObject"
            // means the object itself, so no component is looked for.
            if (!p.component.empty() && p.component != "GameObject" && !target->GetComponentByName(p.component))
                Report(p.origin + ": " + target->Path() + " has no " + p.component + " for the listener \"" + l.operation + "\"");
            continue;
        }
        if (p.field.kind == FieldKind::ObjectRef) {
            *static_cast<Ref<Object>*>(p.field.ptr) = target;
            continue;
        }
        const auto& ops = p.field.As<ComponentRefOps>();
        // With no name given, the field's type decides which component is taken. A named one may
        // be of the wrong type, which shows when set refuses it.
        Component* c = p.component.empty() ? ops.find(*target) : target->GetComponentByName(p.component);
        if (!c) {
            Report(p.origin + ": " + target->Path() + " has no " + (p.component.empty() ? ops.typeName : p.component) + "; the field stays empty");
            continue;
        }
        if (!ops.set(p.field.ptr, c))
            Report(p.origin + ": expected a reference to " + ops.typeName + ", found " + c->TypeName() + " on " + target->Path());
    }
    // Each reference is settled once; the list must not be gone through again.
    ctx.pending.clear();
}

// Builds a template on first use and returns the cached one afterwards. Problems inside it are
// reported while it is built, and error tells why there is no template.
std::shared_ptr<const Template> ContentLoader::LoadTemplate(const std::string& path, std::string* error) {
    if (auto it = templates.find(path); it != templates.end()) return it->second;
    // Catches templates that lead back to themselves. If A holds an instance of B and B one of A,
    // the list is {A, B} when A is asked for again, and the load stops there instead of recursing
    // without end.
    if (std::find(loadingTemplates.begin(), loadingTemplates.end(), path) != loadingTemplates.end()) {
        if (error) *error = "the template " + path + " contains itself";
        return nullptr;
    }
    auto src = ReadSource(path + ".json", error);
    if (!src) return nullptr;
    loadingTemplates.push_back(path);
    auto t = BuildTemplate(src, path);
    // Taken off whether or not the build worked, so a template that failed can be tried again.
    loadingTemplates.pop_back();
    if (!t) {
        if (error) *error = src->label + ": the template could not be built";
        return nullptr;
    }
    // Only a finished template is cached; a failed one is read anew at the next request.
    templates[path] = t;
    return t;
}

// The result is not cached under its label, so each call builds a new template.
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
    // Must be set before BuildObject, which decides by it what kind of object to create.
    ctx.prototype = true;
    t->root = BuildObject(src->doc, nullptr, ctx, "");
    // Without a root there is nothing to settle references below, and ResolvePending relies on
    // having one.
    if (!t->root) return nullptr;
    ResolvePending(ctx, t.get());
    for (Component* c : ctx.built) c->OnValidate();
    return t;
}

Object* ContentLoader::Instantiate(const Template& source, Transform* parent, const Vector3* position,
                                   const Quaternion* rotation) {
    // A template without a root gives null. In other cases the copy is returned even if some of
    // its outside references find no target.
    if (!source.root) return nullptr;
    Object* copy = CopyObject(host, *source.root, parent, false);
    // Takes effect only when both are given; one alone is ignored.
    if (position && rotation) copy->transform().SetPositionAndRotation(*position, *rotation);
    // The copy starts with these references open, because their targets lie outside the template.
    // They are looked up in the scene anew for each copy.
    for (const auto& e : source.externals) {
        Object* from = FollowIndexPath(*copy, ParseIndexPath(e.objectPath));
        Object* target = host.Find(e.target);
        // The stored positions no longer fit the copy, so there is no field to fill.
        if (!from || e.component >= from->Components().size()) continue;
        Component& owner = *from->Components()[e.component];
        if (!target) {
            Log::Error(e.origin + ": the reference \"" + e.target + "\" leads to no object in the scene; the field stays empty");
            continue;
        }
        // A placeholder that Navigate overwrites; it is not used if Navigate fails.
        FieldRef f{FieldKind::Bool, nullptr};
        if (!Navigate(owner, e.field, f)) continue;
        if (e.listener && f.kind == FieldKind::Event) {
            auto& list = static_cast<Event*>(f.ptr)->Persistent();
            // The target is set only while the list still has this listener.
            if (e.listenerIndex < list.size()) list[e.listenerIndex].target = target;
        } else if (f.kind == FieldKind::ObjectRef) {
            *static_cast<Ref<Object>*>(f.ptr) = target;
        } else if (f.kind == FieldKind::ComponentRef) {
            const auto& ops = f.As<ComponentRefOps>();
            Component* c = e.targetComponent.empty() ? ops.find(*target) : target->GetComponentByName(e.targetComponent);
            // Tests for null first, then lets the field refuse a component of the wrong type; both
            // end in the same message.
            if (!c || !ops.set(f.ptr, c))
                Log::Error(e.origin + ": " + target->Path() + " has no " + (e.targetComponent.empty() ? ops.typeName : e.targetComponent));
        }
    }
    return copy;
}

std::shared_ptr<Asset> ContentLoader::LoadAsset(const std::string& path, std::string* error) {
    // May hand out an asset that is still being read, when two assets refer to each other. Its
    // address is already final, but not all its fields are.
    if (auto it = assets.find(path); it != assets.end()) return it->second;
    auto src = ReadSource(path + ".json", error);
    if (!src) return nullptr;
    const json& doc = src->doc;
    if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string()) {
        if (error) *error = src->label + ":1: an asset is {\"type\": \"Name\", fields...}, found " + DescribeJson(doc);
        return nullptr;
    }
    // The type name selects the factory, so it has to be registered before the asset is loaded.
    auto asset = ComponentRegistry::MakeAsset(doc["type"].get<std::string>());
    if (!asset) {
        if (error) *error = src->label + ": unknown asset type \"" + doc["type"].get<std::string>() + "\"";
        return nullptr;
    }
    asset->path = path;
    // Cached before its fields are read, so assets may refer to each other.
    assets[path] = asset;
    BuildContext ctx(*this, src);
    FieldCollector fields;
    asset->Fields(fields);
    for (auto& [key, value] : doc.items()) {
        if (key == "type") continue;
        ctx.pointer = "/" + key;
        // Kept up to date for the reports that ReadField makes through the context.
        ctx.fieldName = key;
        const FieldRef* field = nullptr;
        for (auto& nf : fields.fields)
            if (nf.name == key) field = &nf.field;
        if (!field) {
            Report(ctx.Where() + ": " + asset->TypeName() + " has no field \"" + key + "\"");
            continue;
        }
        ReadField(value, *field, ctx);
    }
    // An asset belongs to no scene, so references gathered while reading are reported and not
    // looked up.
    for (auto& p : ctx.pending) Report(p.origin + ": an asset cannot refer to scene objects; the field stays empty");
    // Applied before OnLoaded, which therefore sees the overridden values.
    ApplyAssetOverrides(path, *asset);
    asset->OnLoaded();
    return asset;
}

// ------------------------------------------------------------------ overrides

namespace {
// Used where a single value is written to something that already exists. Unlike BuildContext it
// settles references on the spot and keeps the message for the caller instead of reporting it. An
// error is never cleared, so each write needs a context of its own.
class OverrideContext final : public FieldReadContext {
public:
    explicit OverrideContext(ContentLoader& l) : loader(l) {}
    void Reference(const FieldRef& field, const std::string& path, const std::string& comp) override {
        Object* target = Host::Current().Find(path);
        if (!target) { error = "the reference \"" + path + "\" leads to no object"; return; }
        if (field.kind == FieldKind::ObjectRef) { *static_cast<Ref<Object>*>(field.ptr) = target; return; }
        const auto& ops = field.As<ComponentRefOps>();
        Component* c = comp.empty() ? ops.find(*target) : target->GetComponentByName(comp);
        // With no component name the message gives the type the field expects.
        if (!c || !ops.set(field.ptr, c)) error = path + " has no " + (comp.empty() ? ops.typeName : comp);
    }
    // Listeners are refused: the message makes the write count as failed.
    void Listener(Event&, const std::string&, const std::string&, const std::string&, const nlohmann::json&) override {
        error = "events cannot be overridden";
    }
    std::shared_ptr<Asset> LoadAsset(const std::string& path, std::string& e) override { return loader.LoadAsset(path, &e); }
    std::shared_ptr<const Template> LoadTemplate(const std::string& path, std::string& e) override { return loader.LoadTemplate(path, &e); }
    void Mismatch(const std::string& where, const std::string& expected, const nlohmann::json& found) override {
        error = "expected " + expected + (where.empty() ? "" : " at " + where) + ", found " + DescribeJson(found);
    }
    // A later message replaces an earlier one, so the caller sees the last.
    void Problem(const std::string& where, const std::string& message) override { error = message; }
    ContentLoader& loader;
    std::string error;
};

// Writes value into the first field with this name. Success is judged by ctx.error being empty
// after the read, so the context must come in without an error.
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
        // Lists the names that would have worked, such as "(fields: Speed, Target)", to help with
        // a misspelt one.
        std::string known;
        for (auto& nf : fields) known += (known.empty() ? "" : ", ") + std::string(nf.name);
        *error = "no field \"" + name + "\" (fields: " + known + ")";
    }
    return false;
}
}  // namespace

// OnValidate follows a successful write at once; after a failed one it is not called.
bool ContentLoader::WriteOverride(Component& component, const std::string& field, const json& value, std::string* error) {
    FieldCollector fields;
    component.Fields(fields);
    OverrideContext ctx(*this);
    const bool ok = WriteNamedField(nullptr, fields.fields, field, value, ctx, error);
    if (ok) component.OnValidate();
    return ok;
}

// For values that arrive as text. They are read the way the host's options are, so both accept the
// same spellings.
bool ContentLoader::ApplyOverride(const std::string& path, const std::string& valueText, std::string* error) {
    return ApplyOverrideValue(path, ParseOverrideValue(valueText), error);
}

bool ContentLoader::ApplyOverrideValue(const std::string& path, const json& value, std::string* error) {
    const auto slash = path.rfind('/');
    // The dot is searched from the last slash on, as object names may hold dots too.
    const auto dot = path.find('.', slash == std::string::npos ? 0 : slash);
    if (dot == std::string::npos) {
        if (error) *error = "expected Object/Path/Component.Field or data/Asset.Field, found \"" + path + "\"";
        return false;
    }
    const std::string left = path.substr(0, dot), field = path.substr(dot + 1);
    // Loaded assets are tried first, so "data/Ads.Timeout" goes to the asset "data/Ads" if it is
    // in the cache. One that is not loaded is not fetched; its path is then taken for an object
    // and component.
    if (auto it = assets.find(left); it != assets.end()) {
        FieldCollector fields;
        it->second->Fields(fields);
        OverrideContext ctx(*this);
        return WriteNamedField(nullptr, fields.fields, field, value, ctx, error);
    }
    const auto compSlash = left.rfind('/');
    // An object path needs at least one slash, to part the object from its component.
    if (compSlash == std::string::npos) {
        if (error) *error = "expected Object/Path/Component.Field, found \"" + path + "\"";
        return false;
    }
    // For "Canvas/Logo/Image.Size" this looks for the object "Canvas/Logo"; "Image" is then the
    // component and "Size" the field.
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
    // Only the text after the last dot is tested; without a dot rfind gives npos, which wraps to 0
    // and takes the whole path. The match is on parts of the lower-cased name, so "ApiKey" counts,
    // and so does "Monkey".
    std::string field = path.substr(path.rfind('.') + 1);
    // Taken as unsigned char, because tolower is undefined for negative values.
    std::transform(field.begin(), field.end(), field.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* word : {"key", "token", "secret", "password"})
        if (field.find(word) != std::string::npos) return true;
    return false;
}
}  // namespace

// Applies the waiting overrides to the objects of one load, given by their top objects. Overrides
// are not used up: when the scene is built again, they are applied again.
void ContentLoader::ApplyOverridesTo(const std::vector<Object*>& built) {
    for (auto& o : overrides) {
        const auto slash = o.path.rfind('/');
        const auto dot = o.path.find('.', slash == std::string::npos ? 0 : slash);
        // Without both a slash and a dot the path cannot name a component's field, and the
        // override stays unmatched.
        if (dot == std::string::npos || slash == std::string::npos) continue;
        // Cuts at the last slash before the dot, which drops the component:
        // "Canvas/Logo/Image.Size" leaves "Canvas/Logo".
        const std::string objectPath = o.path.substr(0, o.path.rfind('/', dot));
        Object* object = host.Find(objectPath);
        // The object may belong to a scene that loads later, so this is no mistake.
        if (!object) continue;
        Object& root = object->transform().root()->gameObject();
        // The list holds top objects only, hence the comparison by root. It keeps a load from
        // writing again to objects that were there before it.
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
        // The dot belongs to the prefix, so that overrides for "data/Ads2" are not taken for
        // "data/Ads".
        if (o.path.rfind(path + ".", 0) != 0) continue;
        // Counts as matched even if the write fails, since the failure gets a report of its own.
        o.matched = true;
        FieldCollector fields;
        asset.Fields(fields);
        OverrideContext ctx(*this);
        std::string error;
        if (!WriteNamedField(nullptr, fields.fields, o.path.substr(path.size() + 1), o.value, ctx, &error))
            Report("override " + o.path + ": " + error);
    }
}

// Drops cached templates and assets that nothing else holds and returns how many went. Whatever is
// still in use stays cached.
std::size_t ContentLoader::ReleaseUnused() {
    std::size_t released = 0;
    // A template may hold the last reference to another template or to an asset: repeat until
    // a pass frees nothing.
    for (bool again = true; again;) {
        again = false;
        for (auto it = templates.begin(); it != templates.end();) {
            // A count of one is the cache's own pointer.
            if (it->second.use_count() == 1) {
                // The root is reached through the template, so it must be marked before the entry
                // is erased.
                host.MarkDestroyed(*it->second->root);
                it = templates.erase(it);
                ++released;
                again = true;
            } else {
                ++it;
            }
        }
        // Done before the assets are looked at, so that references held by the components of
        // dropped templates are gone when the assets are counted.
        host.FreeDestroyed();
        for (auto it = assets.begin(); it != assets.end();) {
            if (it->second.use_count() == 1) {
                it = assets.erase(it);
                ++released;
                // An erased asset may have held others, so one more pass is needed to find them.
                again = true;
            } else {
                ++it;
            }
        }
    }
    return released;
}

// Lists the overrides that no load has picked up so far. One meant for a scene or asset that has
// not been loaded is among them, so the answer depends on when it is asked.
std::vector<std::string> ContentLoader::UnmatchedOverrides() const {
    std::vector<std::string> out;
    for (auto& o : overrides)
        if (!o.matched) out.push_back(o.path);
    return out;
}

}  // namespace host
