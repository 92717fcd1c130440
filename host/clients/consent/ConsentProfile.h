#pragma once
// The sandbox profile of the consent platform, read from the config's "sandbox.consent" member
// (every member optional):
//
//   "consent": { "geography": "EEA", "answer": "acceptAll", "latency": 0.3, "answerDelay": 2,
//                "updateError": "", "loadError": "", "showError": "" }
//
// "geography" is where the device really is ("EEA" or "NotEEA"). "answer" is what the user
// picks on the form in a headless run: "acceptAll", "rejectAll", or the purpose flags written
// as they are ("11110010110", purpose 1 first). An error text that is not empty makes that
// stage fail with it.

#include <nlohmann/json.hpp>
#include <string>

#include "host/clients/consent/ConsentClient.h"

namespace host::clients {

struct ConsentProfile {
    DebugGeography Geography = DebugGeography::NotEEA;
    std::string Answer = "acceptAll";
    double Latency = 0.3;      // seconds from an update or a load to its answer
    double AnswerDelay = 2.0;  // seconds the user spends on the form
    std::string UpdateError, LoadError, ShowError;

    // The purpose flags the answer stands for.
    std::string PurposeConsents() const;

    // Throws std::invalid_argument naming the member when it has the wrong shape or value.
    static ConsentProfile FromJson(const nlohmann::json& member, const std::string& where);
};

}  // namespace host::clients
