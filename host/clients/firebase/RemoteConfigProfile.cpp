/*
 * Reads the Remote Config sandbox settings from a JSON object over the struct's defaults. Each
 * known key goes through a helper that checks its value, and the first bad one throws
 * std::invalid_argument with the member's path. Keys that were read are reported to
 * ProfileMembers.
 */
#include "host/clients/firebase/RemoteConfigProfile.h"

#include "host/clients/ProfileMembers.h"

#include <stdexcept>

namespace host::clients {

namespace {
// Quotes a text but gives only the type of anything else: found "fast", or found boolean. Being
// noreturn, it lets Outcome end without a return.
[[noreturn]] void Wrong(const std::string& where, const std::string& expected, const nlohmann::json& found) {
    throw std::invalid_argument(where + ": expected " + expected + ", found " +
                                (found.is_string() ? "\"" + found.get<std::string>() + "\"" : found.type_name()));
}

std::string Text(const nlohmann::json& v, const std::string& at) {
    if (!v.is_string()) Wrong(at, "a text", v);
    return v.get<std::string>();
}

double NonNegative(const nlohmann::json& v, const std::string& at) {
    // The type is tested first, as get on a text would throw the json library's own exception
    // instead of this message. Zero is accepted.
    if (!v.is_number() || v.get<double>() < 0) Wrong(at, "a number of seconds, 0 or more", v);
    return v.get<double>();
}

FetchOutcome Outcome(const nlohmann::json& v, const std::string& at) {
    const std::string t = Text(v, at);
    if (t == "success") return FetchOutcome::Success;
    if (t == "failure") return FetchOutcome::Failure;
    if (t == "throttled") return FetchOutcome::Throttled;
    if (t == "pending") return FetchOutcome::Pending;
    Wrong(at, "success, failure, throttled or pending", v);
}
}  // namespace

RemoteConfigProfile RemoteConfigProfile::FromJson(const nlohmann::json& member, const std::string& where) {
    RemoteConfigProfile p;
    if (member.is_null()) return p;
    if (!member.is_object()) Wrong(where, "an object", member);
    for (auto& [key, value] : member.items()) {
        // The path used in messages: `where` "a" and key "latency" give "a.latency".
        const std::string at = where + "." + key;
        if (key == "dependency") {
            auto status = ParseDependencyStatus(Text(value, at));
            if (!status) Wrong(at, "Available or one of the Unavailable statuses", value);
            p.Dependency = *status;
        } else if (key == "fetch") {
            p.Fetch = Outcome(value, at);
        } else if (key == "latency") {
            p.Latency = NonNegative(value, at);
        } else if (key == "throttleSeconds") {
            p.ThrottleSeconds = NonNegative(value, at);
        } else if (key == "failureMessage") {
            p.FailureMessage = Text(value, at);
        } else if (key == "template") {
            p.Template = Text(value, at);
        } else if (key == "templateUrl") {
            p.TemplateUrl = Text(value, at);
            // rfind with position 0 can match only at the start, which makes it a prefix test.
            // Letter case counts, and an empty text is accepted.
            if (!p.TemplateUrl.empty() && p.TemplateUrl.rfind("http://", 0) != 0 && p.TemplateUrl.rfind("https://", 0) != 0)
                Wrong(at, "an http:// or https:// address", value);
        } else if (key == "httpTimeout") {
            p.HttpTimeout = NonNegative(value, at);
        } else {
            continue;  // left unread: the config check warns about it
        }
        // Reached only by a known key whose value was accepted: an unknown key has continued past,
        // and a bad value has thrown.
        ProfileMembers::LookedUp(where, key);
    }
    return p;
}

}  // namespace host::clients
