/*
 * Loads an asset from its JSON file once per path and hands the same shared instance to later
 * callers. Until the asset exists, a failure returns null with the text in error; after that,
 * mistakes are reported and the asset is still returned.
 */
#include "host/core/ContentLoaderParts.h"

#include "host/core/ComponentRegistry.h"
#include "host/core/Host.h"

namespace host {

using nlohmann::json;

std::shared_ptr<Asset> ContentLoader::LoadAsset(const std::string& path, std::string* error) {
    // During a cycle this can return an asset whose fields are only partly read: A refers to B, B
    // refers back to A and gets the A already cached.
    if (auto it = assets.find(path); it != assets.end()) return it->second;
    auto src = ReadSource(path + ".json", error);
    if (!src) return nullptr;
    const json& doc = src->doc;
    if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string()) {
        if (error) *error = src->label + ":1: an asset is {\"type\": \"Name\", fields...}, found " + DescribeJson(doc);
        return nullptr;
    }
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
    for (auto& p : ctx.pending) Report(p.origin + ": an asset cannot refer to scene objects; the field stays empty");
    // Overrides come before Check, so the values checked are the final ones, and OnLoaded runs
    // last.
    ApplyAssetOverrides(path, *asset);
    std::vector<std::pair<std::string, std::string>> mistakes;
    asset->Check(mistakes);
    // Cleared so that Where leaves out the last field read; the message names the place itself,
    // "/Speed" becoming "Speed". A pointer must not be empty, as substr(1) would throw.
    ctx.fieldName.clear();
    for (auto& [pointer, message] : mistakes) {
        ctx.pointer = pointer;
        Report(ctx.Where() + asset->TypeName() + " " + pointer.substr(1) + ": " + message);
    }
    asset->OnLoaded();
    return asset;
}


}  // namespace host
