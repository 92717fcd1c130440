#pragma once
// How the sandbox AdMob network behaves, from the config's "sandbox.admob" member:
//
//   "admob": { "initLatency": 0.4, "seed": 7,
//              "Interstitial": { "fill": 0.9, "latencyMin": 0.3, "latencyMax": 1.5,
//                                "errorCode": 3, "errorMessage": "No fill.",
//                                "showFailRate": 0.05, "revenueMicros": 12000,
//                                "precision": "Estimated", "currency": "USD",
//                                "showSeconds": 6 } }
//
// One member per format, named as the system's ad formats are (AppOpen, Banner, SqaureBanner,
// Interstitial, Rewarded, RewardedIntersititial); every value is optional. Banners add
// "refreshSeconds" (0: no refresh), rewarded formats "rewardSeconds" (the countdown).

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "host/clients/admob/AdMobClient.h"
#include "host/clients/admob/AdValue.h"

namespace host::clients {

struct AdMobFormatProfile {
    double Fill = 1.0;             // chance that a load fills, 0..1
    double LatencyMin = 0.2;       // seconds from a load to its answer
    double LatencyMax = 0.8;
    int ErrorCode = 3;             // the network's code for no fill
    std::string ErrorMessage = "No fill.";
    double ShowFailRate = 0;       // chance that a show fails to open, 0..1
    std::int64_t RevenueMicros = 0;
    AdValue::PrecisionType Precision = AdValue::PrecisionType::Estimated;
    std::string Currency = "USD";
    double RefreshSeconds = 0;     // banners
    double ShowSeconds = 5;        // how long a full-screen ad stays up
    double RewardSeconds = 0;      // rewarded formats: the countdown before the reward
};

struct AdMobProfile {
    double InitLatency = 0.3;
    bool InitReady = true;         // the start-up status the network reports
    std::uint64_t Seed = 1;
    std::array<AdMobFormatProfile, ADMOB_FORMAT_COUNT> Formats = Defaults();

    const AdMobFormatProfile& For(AdMobFormat format) const { return Formats[static_cast<std::size_t>(format)]; }
    AdMobFormatProfile& For(AdMobFormat format) { return Formats[static_cast<std::size_t>(format)]; }

    // Throws std::invalid_argument naming the member when a value has the wrong shape, is out
    // of range or is unknown (a misspelt format would otherwise be ignored without a word).
    static AdMobProfile FromJson(const nlohmann::json& admob, const std::string& where = "sandbox.admob");

private:
    static std::array<AdMobFormatProfile, ADMOB_FORMAT_COUNT> Defaults();
};

}  // namespace host::clients
