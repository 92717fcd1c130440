/*
 * Fills a record from a JSON text. Map parses the text, insists on an object at the top, then lets
 * ReadField write the members while a MappingContext gathers complaints. Failures before ReadField
 * yield no record; complaints from it are reported, yet the record still counts.
 */
#include "host/core/JsonUtility.h"

#include "host/core/FieldJson.h"
#include "host/core/JsonParse.h"
#include "host/core/Log.h"

namespace host {

namespace {
class MappingContext final : public FieldReadContext {
public:
    void Reference(const FieldRef&, const std::string&, const std::string&) override { Note("references cannot be mapped from a text"); }
    void Listener(Event&, const std::string&, const std::string&, const std::string&, const nlohmann::json&) override {
        Note("events cannot be mapped from a text");
    }
    // The refusal is handed back through e with a null result; it is not added to messages here.
    std::shared_ptr<Asset> LoadAsset(const std::string&, std::string& e) override { e = "assets cannot be mapped from a text"; return nullptr; }
    std::shared_ptr<const Template> LoadTemplate(const std::string&, std::string& e) override { e = "templates cannot be mapped from a text"; return nullptr; }
    void Mismatch(const std::string& where, const std::string& expected, const nlohmann::json& found) override {
        // Drops the leading dot of a member path, so ".Speed" is reported as "Speed"; the empty
        // test guards where[0].
        Note("member " + where.substr(where.empty() || where[0] != '.' ? 0 : 1) + ": expected " + expected + ", found " + DescribeJson(found));
    }
    void Problem(const std::string& where, const std::string& message) override { Note(where + ": " + message); }
    void UnknownMember(const std::string&, const std::string&) override {}
    void Note(const std::string& m) { messages += (messages.empty() ? "" : "; ") + m; }
    std::string messages;
};

bool Blank(std::string_view t) {
    for (char c : t)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    return true;
}
}  // namespace

bool JsonUtility::Map(std::string_view text, const FieldRef& record, std::string* error) {
    // A blank text returns before error or the log is touched, so the caller sees false with no
    // message.
    if (Blank(text)) return false;
    nlohmann::json doc;
    if (auto bad = ParseJson(text, doc)) {
        const std::string msg = "not a JSON text (line " + std::to_string(bad->line) + "): " + bad->message;
        if (error) *error = msg;
        Log::Warning("JSON mapping: " + msg);
        return false;
    }
    if (!doc.is_object()) {
        const std::string msg = "expected a JSON object, found " + DescribeJson(doc);
        if (error) *error = msg;
        Log::Warning("JSON mapping: " + msg);
        return false;
    }
    MappingContext ctx;
    ReadField(doc, record, ctx);
    // error is written only when there is something to say; after a clean mapping it keeps
    // whatever the caller had in it.
    if (!ctx.messages.empty()) {
        if (error) *error = ctx.messages;
        Log::Warning("JSON mapping: " + ctx.messages);
    }
    return true;
}

}  // namespace host
