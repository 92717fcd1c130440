#pragma once
// What the content loader's own files share: a parsed source file, the context a build reads
// fields through, and the field paths that let a copy find the same field again. Not for use
// outside host/core's content loader.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/core/ContentLoader.h"
#include "host/core/FieldJson.h"
#include "host/core/Event.h"
#include "host/core/JsonLines.h"
#include "host/core/Object.h"

namespace host {

using nlohmann::json;

struct ContentLoader::SourceFile {
    std::string label;  // as shown in reports: "content/scenes/Splash.json"
    std::string text;
    json doc;
    std::unique_ptr<JsonLines> lines;  // made on the first report
    int LineOf(const std::string& pointer) {
        if (!lines) lines = std::make_unique<JsonLines>(text);
        return lines->LineOf(pointer);
    }
};

// ------------------------------------------------------------------ field paths

// Walks a field path ("Targets", "[2]", ".Member") to the field it names.
bool Navigate(Component& component, const std::vector<std::string>& chain, FieldRef& out);
// The field path of a reference or event held somewhere in a component's fields, so a copy can
// find the same place again; empty when it is not among them.
std::vector<std::string> ChainOf(Component& component, const void* ptr, FieldKind kind);

// A reference read from content (or brought by a template copy) waiting for its target.
struct PendingRef {
    FieldRef field{FieldKind::ObjectRef, nullptr};
    Event* event = nullptr;  // set for an event listener's target instead of a field
    std::size_t listenerIndex = 0;
    std::string path, component, origin;
    Component* owner = nullptr;
    std::vector<std::string> chain;  // the field path in `owner`: top field name first
};

// ------------------------------------------------------------------ build context

// ------------------------------------------------------------------ build context

struct BuildContext final : FieldReadContext {
    ContentLoader& loader;
    std::shared_ptr<ContentLoader::SourceFile> file;
    bool prototype = false;
    Object* templateRoot = nullptr;
    int depth = 0;  // of the object being built: 0 for a root

    // Where the field being read sits.
    std::string pointer;
    Object* object = nullptr;
    Component* component = nullptr;
    std::string fieldName;

    std::vector<PendingRef> pending;
    std::vector<Component*> built;

    BuildContext(ContentLoader& l, std::shared_ptr<ContentLoader::SourceFile> f) : loader(l), file(std::move(f)) {}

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
        PendingRef p;
        p.field = field;
        p.path = path;
        p.component = comp;
        p.origin = Where();
        p.owner = component;
        p.chain = {fieldName};
        pending.push_back(std::move(p));
    }
    void Listener(Event& event, const std::string& path, const std::string& comp, const std::string& op,
                  const json& arg) override {
        Event::Listener l;
        l.component = comp;
        l.operation = op;
        if (arg.is_boolean()) l.argument = arg.get<bool>();
        else if (arg.is_number_integer()) l.argument = arg.get<int>();
        else if (arg.is_number()) l.argument = arg.get<float>();
        else if (arg.is_string()) l.argument = arg.get<std::string>();
        l.origin = Where();
        event.AddPersistent(l);
        PendingRef p;
        p.event = &event;
        p.listenerIndex = event.Persistent().size() - 1;
        p.path = path;
        p.component = comp;
        p.origin = l.origin;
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

}  // namespace host
