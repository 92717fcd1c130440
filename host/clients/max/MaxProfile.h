#pragma once
// How the sandbox mediation network behaves, from the config's "sandbox.max" member (each value
// also settable with --set sandbox.max.<name>=VALUE):
//
//   "max": { "initLatency": 0.8, "displayLatency": 0.1, "seed": 7,
//            "Interstitial": { "fill": 0.9, "latencyMin": 0.5, "latencyMax": 2,
//                              "errorCode": 204, "errorMessage": "No Fill",
//                              "showFailure": 0.05, "revenue": 0.012, "networkName": "AppLovin",
//                              "showSeconds": 5 },
//            "Banner": { "refreshSeconds": 15 }, "Rewarded": { "rewardSeconds": 4 } }
//
// Formats are named as the ads layer names them: Banner, SqaureBanner, Interstitial, Rewarded,
// RewardedIntersititial. Every member is optional.

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "host/clients/max/MaxClient.h"

namespace host::clients {

struct MaxFormatProfile {
    double Fill = 1.0;            // share of loads that fill, 0 to 1
    double LatencyMin = 0.3;      // seconds from a load to its answer, drawn in [min, max]
    double LatencyMax = 1.2;
    int ErrorCode = MaxErrorCode::NoFill;  // the answer of a load that does not fill
    std::string ErrorMessage = "No Fill";
    double ShowFailure = 0;       // share of shows that fail to display, 0 to 1
    double Revenue = 0;           // US dollars per impression
    std::string NetworkName = "AppLovin";
    double RefreshSeconds = 15;   // banners and MRECs: a new ad (a new loaded answer) this often; 0: never
    double ShowSeconds = 5;       // full-screen: how long the ad stays up before it closes
    double RewardSeconds = 4;     // rewarded formats: the countdown before the reward
};

struct MaxProfile {
    double InitLatency = 0.5;     // seconds from initialise to the initialised answer
    double DisplayLatency = 0.1;  // seconds from a show to its displayed (or failed) answer
    std::uint64_t Seed = 1;       // the draws of fill, latency and show failure
    std::array<MaxFormatProfile, MAX_FORMAT_COUNT> Formats = Defaults();

    MaxFormatProfile& operator[](MaxFormat f) { return Formats[static_cast<std::size_t>(f)]; }
    const MaxFormatProfile& operator[](MaxFormat f) const { return Formats[static_cast<std::size_t>(f)]; }

    // Throws std::invalid_argument naming the member when a value has the wrong shape or range.
    static MaxProfile FromJson(const nlohmann::json& max, const std::string& where = "sandbox.max");

private:
    static std::array<MaxFormatProfile, MAX_FORMAT_COUNT> Defaults();
};

}  // namespace host::clients
