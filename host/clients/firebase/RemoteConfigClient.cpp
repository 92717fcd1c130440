/*
 * Converts the client's enums to names, reads a value's text as a boolean or a number, and pulls
 * the plain default values out of an exported template. Readings are strict: text that does not
 * fit as a whole throws std::invalid_argument instead of giving a partial value. Nothing here
 * keeps state between calls.
 */
#include "host/clients/firebase/RemoteConfigClient.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace host::clients {

namespace {
// Indexed by the enumerator's number, for printing and parsing alike, so the order must stay that
// of DependencyStatus. Each entry is spelled exactly as its enumerator.
constexpr const char* DEPENDENCY_NAMES[] = {
    "Available",           "UnavailableDisabled",       "UnavailableInvalid",  "UnavilableMissing",
    "UnavailablePermission", "UnavailableUpdaterequired", "UnavailableUpdating", "UnavailableOther",
};

std::string Lower(std::string_view text) {
    std::string out(text);
    // std::tolower is undefined for negative values other than EOF, hence the unsigned char.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

[[noreturn]] void NotA(const char* type, const std::string& text) {
    throw std::invalid_argument("\"" + text + "\" is not " + type);
}
}  // namespace

const char* DependencyStatusName(DependencyStatus status) { return DEPENDENCY_NAMES[static_cast<int>(status)]; }

// Compares letter case too: "available" gives nullopt.
std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name) {
    for (int i = 0; i < static_cast<int>(std::size(DEPENDENCY_NAMES)); ++i)
        if (name == DEPENDENCY_NAMES[i]) return static_cast<DependencyStatus>(i);
    return std::nullopt;
}

const char* FetchStatusName(FetchStatus status) {
    switch (status) {
        case FetchStatus::Success: return "success";
        case FetchStatus::Failure: return "failure";
        case FetchStatus::Pending: return "pending";
    }
    return "?";
}

const char* FetchFailureReasonName(FetchFailureReason reason) {
    switch (reason) {
        case FetchFailureReason::Invalid: return "invalid";
        case FetchFailureReason::Throttled: return "throttled";
        case FetchFailureReason::Error: return "error";
    }
    return "?";
}

const char* ValueSourceName(ValueSource source) {
    switch (source) {
        case ValueSource::StaticValue: return "static";
        case ValueSource::DefaultValue: return "default";
        case ValueSource::RemoteValue: return "remote";
    }
    return "?";
}

const char* FirebaseLogLevelName(FirebaseLogLevel level) {
    static constexpr const char* names[] = {"verbose", "debug", "info", "warning", "error", "assert"};
    // Relies on the levels being numbered 0 to 5 in this order.
    return names[static_cast<int>(level)];
}

std::optional<bool> ConfigValue::TryBooleanValue() const {
    // Only case is folded, blanks stay: "YES" is true, while " yes" is neither true nor false.
    const std::string t = Lower(Text);
    for (const char* yes : {"1", "true", "t", "yes", "y", "on"})
        if (t == yes) return true;
    for (const char* no : {"0", "false", "f", "no", "n", "off", ""})
        if (t == no) return false;
    return std::nullopt;
}

bool ConfigValue::BooleanValue() const {
    // Tests whether there is a reading, not what it is: "off" returns false here and does not
    // throw.
    if (auto b = TryBooleanValue()) return *b;
    NotA("a boolean", Text);
}

namespace {
// The whole text as a number (strtod, strtoll): no blanks around it, nothing after it, in range.
template <class Parse> auto WholeNumber(const std::string& text, const char* type, Parse parse) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // The parse functions set errno on overflow but never clear it, so a leftover ERANGE would
    // refuse a good number.
    errno = 0;
    const auto v = parse(begin, &end);
    // "abc" leaves end at begin, "12x" and "12 " stop early, and 9223372036854775808 is out of
    // range for strtoll. Leading blanks need their own test because the parse functions skip them.
    if (end == begin || *end != '\0' || errno == ERANGE || std::isspace(static_cast<unsigned char>(*begin))) NotA(type, text);
    return v;
}
}  // namespace

// An empty value reads as zero, as a missing one does.
double ConfigValue::DoubleValue() const {
    if (Text.empty()) return 0;
    return WholeNumber(Text, "a number", [](const char* b, char** e) { return std::strtod(b, e); });
}

std::int64_t ConfigValue::LongValue() const {
    if (Text.empty()) return 0;
    // Base 10 is fixed, so "010" reads as 10, and "0x10" stops at the x and is refused.
    return WholeNumber(Text, "an integer", [](const char* b, char** e) { return std::strtoll(b, e, 10); });
}

std::vector<std::pair<std::string, std::string>> ParseRemoteConfigTemplate(std::string_view text) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // Turned into the exception type of the other template errors, so a caller has one type to
        // catch.
        throw std::invalid_argument(std::string("the template is not valid JSON: ") + e.what());
    }
    if (!doc.is_object()) throw std::invalid_argument("the template must be a JSON object");
    std::vector<std::pair<std::string, std::string>> values;
    auto it = doc.find("parameters");
    if (it == doc.end()) return values;
    if (!it->is_object()) throw std::invalid_argument("parameters: expected an object");
    for (auto& [key, parameter] : it->items()) {
        if (!parameter.is_object()) throw std::invalid_argument("parameters." + key + ": expected an object");
        auto d = parameter.find("defaultValue");
        // A parameter without a default object is skipped, whereas a value of the wrong type
        // further down is an error.
        if (d == parameter.end() || !d->is_object()) continue;
        auto v = d->find("value");
        if (v == d->end()) continue;  // {"useInAppDefault": true}: the app's own default applies
        if (!v->is_string())
            throw std::invalid_argument("parameters." + key + ".defaultValue.value: expected a text");
        // The json type's default map is sorted, so the pairs come out by key and not in the
        // template's order.
        values.emplace_back(key, v->get<std::string>());
    }
    return values;
}

}  // namespace host::clients
