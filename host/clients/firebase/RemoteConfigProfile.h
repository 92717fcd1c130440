#pragma once
// The sandbox profile of the Firebase application and Remote Config, read from the config's
// "sandbox.firebase" member (every member optional):
//
//   "firebase": { "dependency": "Available", "fetch": "success", "latency": 0.4,
//                 "throttleSeconds": 3600, "failureMessage": "...",
//                 "template": "remote-config.json", "templateUrl": "https://studio.example/rc.json",
//                 "httpTimeout": 5 }
//
// "fetch" forces the outcome of every fetch: "success" (the server's values), "failure",
// "throttled" or "pending". The server's values are a console template read from "template"
// (a file) or "templateUrl" (HTTP GET); with neither the server holds no values.

#include <nlohmann/json.hpp>
#include <string>

#include "host/clients/firebase/RemoteConfigClient.h"

namespace host::clients {

enum class FetchOutcome { Success, Failure, Throttled, Pending };

struct RemoteConfigProfile {
    DependencyStatus Dependency = DependencyStatus::Available;
    FetchOutcome Fetch = FetchOutcome::Success;
    double Latency = 0.4;  // seconds from each call to its answer
    double ThrottleSeconds = 3600;
    std::string FailureMessage = "The server could not be reached";
    std::string Template;
    std::string TemplateUrl;
    double HttpTimeout = 5;  // seconds for connecting and for reading

    // Throws std::invalid_argument naming the member ("sandbox.firebase.latency: expected a
    // number, found text") when a member has the wrong shape or an unknown value.
    static RemoteConfigProfile FromJson(const nlohmann::json& member, const std::string& where);
};

}  // namespace host::clients
