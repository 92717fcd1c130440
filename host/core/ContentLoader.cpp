#include "host/core/ContentLoaderParts.h"

#include <fstream>
#include <sstream>

#include "host/core/Host.h"
#include "host/core/JsonParse.h"
#include "host/core/Log.h"

namespace host {

using nlohmann::json;

ContentLoader::ContentLoader(Host& h, std::filesystem::path r) : host(h), root(std::move(r)) {
    for (auto& [path, value] : host.Options().overrides) overrides.push_back({path, ParseOverrideValue(value)});
}

ContentLoader::~ContentLoader() = default;

void ContentLoader::Report(const std::string& message) {
    problems.push_back(message);
    Log::Error(message);
}

std::shared_ptr<ContentLoader::SourceFile> ContentLoader::ParseSource(std::string text, std::string label,
                                                                      std::string* error) {
    auto src = std::make_shared<SourceFile>();
    src->label = std::move(label);
    src->text = std::move(text);
    if (auto bad = ParseJson(src->text, src->doc)) {
        if (error) *error = src->label + ":" + std::to_string(bad->line) + ": not valid JSON: " + bad->message;
        return nullptr;
    }
    return src;
}

std::shared_ptr<ContentLoader::SourceFile> ContentLoader::ReadSource(const std::string& relative, std::string* error) {
    const std::string label = (root.filename() / relative).generic_string();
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
        scenesRead = true;
        std::string error;
        auto src = ReadSource("scenes/build.json", &error);
        if (!src) {
            if (!root.empty()) Report(error);
        } else if (!src->doc.is_object() || !src->doc.contains("scenes") || !src->doc["scenes"].is_array()) {
            Report(src->label + ":1: expected {\"scenes\": [\"Name\", ...]}, found " + DescribeJson(src->doc));
        } else {
            for (auto& s : src->doc["scenes"]) {
                if (s.is_string()) sceneNames.push_back(s.get<std::string>());
                else Report(src->label + ": a scene name must be a text, found " + DescribeJson(s));
            }
        }
    }
    return static_cast<int>(sceneNames.size());
}

std::string ContentLoader::SceneName(int index) {
    if (index < 0 || index >= SceneCount()) return {};
    return sceneNames[static_cast<std::size_t>(index)];
}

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
    Host::AwakeBatch batch(host);
    return BuildObjects(src).value_or(std::vector<Object*>{});
}


std::size_t ContentLoader::ReleaseUnused() {
    std::size_t released = 0;
    // A template may hold the last reference to another template or to an asset: repeat until
    // a pass frees nothing.
    for (bool again = true; again;) {
        again = false;
        for (auto it = templates.begin(); it != templates.end();) {
            if (it->second.use_count() == 1) {
                host.MarkDestroyed(*it->second->root);
                it = templates.erase(it);
                ++released;
                again = true;
            } else {
                ++it;
            }
        }
        host.FreeDestroyed();
        for (auto it = assets.begin(); it != assets.end();) {
            if (it->second.use_count() == 1) {
                it = assets.erase(it);
                ++released;
                again = true;
            } else {
                ++it;
            }
        }
    }
    return released;
}

std::vector<std::string> ContentLoader::UnmatchedOverrides() const {
    std::vector<std::string> out;
    for (auto& o : overrides)
        if (!o.matched) out.push_back(o.path);
    return out;
}


}  // namespace host
