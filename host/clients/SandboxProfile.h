#pragma once
// The sandbox profile of the analytics and attribution clients: what the real services would
// know from their dashboards or the build. Read from the "sandbox" object of the config:
//
//   "gameanalytics": { "platforms": ["Android"], "organization": ["Kestrelvane"],
//                      "studio": ["..."], "game": ["..."], "build": ["1.0"],
//                      "gameKey": ["..."], "secretKey": ["..."] },
//   "adjust": { "verification": { "status": "verified", "code": 0, "message": "", "delay": 0.3 } },
//   "max": { ... } (max/MaxProfile.h), "admob": { ... } (admob/SandboxAdMobProfile.h),
//   "firebase": { ... } (firebase/RemoteConfigProfile.h), "consent": { ... } (consent/ConsentProfile.h)
//
// Every member is optional; a single text stands for a list of one.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/clients/adjust/AdjustClient.h"
#include "host/clients/admob/SandboxAdMobProfile.h"
#include "host/clients/consent/ConsentProfile.h"
#include "host/clients/firebase/RemoteConfigProfile.h"
#include "host/clients/gameanalytics/GameAnalyticsClient.h"
#include "host/clients/max/MaxProfile.h"
#include "host/clients/OsProfile.h"

namespace host::clients {

struct SandboxProfile {
    GameAnalyticsSettings GameAnalytics;
    AdjustPurchaseVerificationResult AdjustVerification{"verified", 0, ""};
    double AdjustVerificationDelay = 0.3;  // seconds from the call to the answer
    MaxProfile Max;
    RemoteConfigProfile Firebase;  // "firebase": the application and Remote Config
    AdMobProfile AdMob;            // "admob"
    ConsentProfile Consent;        // "consent": the consent platform
    OsProfile Os;                  // "os": the operating system bridge, see OsProfile.h
    ReviewProfile Review;          // "review": the store review, see OsProfile.h

    // Throws std::invalid_argument naming the member ("sandbox.adjust.verification.code: expected
    // an integer, found text") when a member has the wrong shape. `unknown`, when given, gets
    // the path of every member no client's reader looked for (see ProfileMembers.h): each
    // client's reader looks its members up with the same Member helper, and so joins the check.
    static SandboxProfile FromJson(const nlohmann::json& sandbox, std::vector<std::string>* unknown = nullptr);

private:
    static SandboxProfile Read(const nlohmann::json& sandbox);
};

}  // namespace host::clients
