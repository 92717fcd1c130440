#pragma once
// The sandbox profile of the analytics and attribution clients: what the real services would
// know from their dashboards or the build. Read from the "sandbox" object of the config:
//
//   "gameanalytics": { "platforms": ["Android"], "organization": ["Kestrelvane"],
//                      "studio": ["..."], "game": ["..."], "build": ["1.0"],
//                      "gameKey": ["..."], "secretKey": ["..."] },
//   "adjust": { "verification": { "status": "verified", "code": 0, "message": "" } },
//   "max": { ... }   (host/clients/max/MaxProfile.h)
//
// Every member is optional; a single text stands for a list of one.

#include <nlohmann/json.hpp>

#include "host/clients/adjust/AdjustClient.h"
#include "host/clients/firebase/RemoteConfigProfile.h"
#include "host/clients/admob/SandboxAdMobProfile.h"
#include "host/clients/gameanalytics/GameAnalyticsClient.h"
#include "host/clients/max/MaxProfile.h"
#include "host/clients/OsProfile.h"

namespace host::clients {

struct SandboxProfile {
    GameAnalyticsSettings GameAnalytics;
    AdjustPurchaseVerificationResult AdjustVerification{"verified", 0, ""};
    MaxProfile Max;
    RemoteConfigProfile Firebase;  // "firebase": the application and Remote Config
    AdMobProfile AdMob;  // "admob", see SandboxAdMobProfile.h
    OsProfile Os;          // "os", see OsProfile.h
    ReviewProfile Review;  // "review", see OsProfile.h

    // Throws std::invalid_argument naming the member ("sandbox.adjust.verification.code: expected
    // an integer, found text") when a member has the wrong shape. Unknown members are left for
    // the other clients' profiles.
    static SandboxProfile FromJson(const nlohmann::json& sandbox);
};

}  // namespace host::clients
