#pragma once
// Reads content: scenes (content/scenes), object templates and shared data objects (assets),
// all in one JSON format (see content/README.md). A problem in a file is reported once with
// the file, line, object path, component and field, what was expected and what was found; the
// field keeps its default and loading goes on.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/core/Asset.h"
#include "host/core/Template.h"
#include "host/math/Math.h"

namespace host {

class Host;
class Object;
class Transform;
class Component;
struct BuildContext;

class ContentLoader {
public:
    ContentLoader(Host& host, std::filesystem::path root);
    ~ContentLoader();

    const std::filesystem::path& Root() const { return root; }

    // How deep objects may nest in one file (a root is at depth 0). Deeper objects are left out
    // with one report, so a runaway file cannot exhaust the stack.
    static constexpr int MaxDepth = 256;

    // Scenes by build index, from scenes/build.json: {"scenes": ["Splash", "GameArea"]}.
    int SceneCount();
    std::string SceneName(int index);
    bool BuildScene(int index);

    // Objects from a JSON text of the scene format ({"objects": [...]}) into the running scene.
    // `label` names the text in reports. Returns the roots built.
    std::vector<Object*> BuildFromText(const std::string& text, const std::string& label);

    std::shared_ptr<const Template> LoadTemplate(const std::string& path, std::string* error = nullptr);
    // A template from a JSON text (tests, tools); not cached.
    std::shared_ptr<const Template> TemplateFromText(const std::string& text, const std::string& label);
    std::shared_ptr<Asset> LoadAsset(const std::string& path, std::string* error = nullptr);
    template <class T> std::shared_ptr<T> Load(const std::string& path) {
        return std::dynamic_pointer_cast<T>(LoadAsset(path));
    }

    Object* Instantiate(const Template& source, Transform* parent, const Vector3* position, const Quaternion* rotation);

    // Writes one field: "Object/Path/ComponentType.Field" or "data/Asset.Field", value as JSON
    // text (bare words are taken as text). Used for --set; false with a reason on failure.
    bool ApplyOverride(const std::string& path, const std::string& value, std::string* error = nullptr);
    // Forgets the templates and assets nothing refers to any more (a later use loads them
    // again) and frees their objects. Returns how many went.
    std::size_t ReleaseUnused();

    // Overrides given to the host that no loaded scene or asset has matched yet.
    std::vector<std::string> UnmatchedOverrides() const;

    // Every problem reported so far, as written to the log.
    const std::vector<std::string>& Problems() const { return problems; }

private:
    friend struct BuildContext;
    struct SourceFile;
    std::shared_ptr<SourceFile> ParseSource(std::string text, std::string label, std::string* error);
    std::shared_ptr<SourceFile> ReadSource(const std::string& relative, std::string* error);
    // The objects of a scene-format file into the running scene; none when it is not one.
    std::optional<std::vector<Object*>> BuildObjects(std::shared_ptr<SourceFile> source);
    std::shared_ptr<const Template> BuildTemplate(std::shared_ptr<SourceFile> source, const std::string& path);
    Object* BuildObject(const nlohmann::json& entry, Transform* parent, BuildContext& ctx, const std::string& pointer);
    void BuildComponent(const nlohmann::json& entry, Object& object, BuildContext& ctx, const std::string& pointer);
    void ResolvePending(BuildContext& ctx, Template* forTemplate);
    void ApplyOverridesTo(const std::vector<Object*>& built);
    void ApplyAssetOverrides(const std::string& path, Asset& asset);
    // ApplyOverride with the value already parsed (startup overrides are parsed once).
    bool ApplyOverrideValue(const std::string& path, const nlohmann::json& value, std::string* error);
    bool WriteOverride(Component& component, const std::string& field, const nlohmann::json& value, std::string* error);
    void Report(const std::string& message);

    Host& host;
    std::filesystem::path root;
    std::vector<std::string> sceneNames;
    bool scenesRead = false;
    std::map<std::string, std::shared_ptr<const Template>> templates;
    std::map<std::string, std::shared_ptr<Asset>> assets;
    std::vector<std::string> loadingTemplates;  // guards against a template that contains itself
    struct Override {
        std::string path;
        nlohmann::json value;
        bool matched = false;
    };
    std::vector<Override> overrides;
    std::vector<std::string> problems;
};

// An override value from the command line: JSON when it parses, else the text itself.
nlohmann::json ParseOverrideValue(const std::string& text);

}  // namespace host
