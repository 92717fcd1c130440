#pragma once
// Fields to and from JSON: the content loader, --set overrides, the JSON record mapper and the
// trace all read and write fields through these two functions.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "host/core/Fields.h"

namespace host {

// What reading needs from its caller: where references lead and where errors go.
class FieldReadContext {
public:
    virtual ~FieldReadContext() = default;
    // A reference by path ({"ref": "A/B", "component": "T"}); resolved by the caller, maybe later.
    virtual void Reference(const FieldRef& field, const std::string& path, const std::string& component) = 0;
    // A wired listener of an event: its target path is resolved like a reference.
    virtual void Listener(Event& event, const std::string& path, const std::string& component,
                          const std::string& operation, const nlohmann::json& argument) = 0;
    virtual std::shared_ptr<Asset> LoadAsset(const std::string& path, std::string& error) = 0;
    virtual std::shared_ptr<const Template> LoadTemplate(const std::string& path, std::string& error) = 0;
    // A value did not fit; `where` is the field path below the field being read ("", "[2]", ".x").
    virtual void Mismatch(const std::string& where, const std::string& expected, const nlohmann::json& found) = 0;
    virtual void Problem(const std::string& where, const std::string& message) = 0;
    // A member of a record that the record does not list.
    virtual void UnknownMember(const std::string& where, const std::string& key) {
        Problem(where, "unknown member \"" + key + "\"");
    }
};

// Writes `value` into the field. On a mismatch the field keeps what it had and the context is told.
void ReadField(const nlohmann::json& value, const FieldRef& field, FieldReadContext& context,
               const std::string& where = {});

// The field's value as JSON (references as paths, assets and templates by their content path).
nlohmann::json WriteField(const FieldRef& field);

// "string \"abc\"", "number 5", "object", "array of 3 elements", "null" — for error messages.
std::string DescribeJson(const nlohmann::json& value);

// Collects the fields a record lists, in their declared order.
struct NamedField {
    std::string_view name;
    FieldRef field;
};
class FieldCollector final : public FieldVisitor {
public:
    std::vector<NamedField> fields;
    void Visit(std::string_view name, const FieldRef& field) override { fields.push_back({name, field}); }
};

}  // namespace host
