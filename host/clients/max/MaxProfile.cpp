/*
 * Builds the sandbox network's profile from JSON laid over defaults. FromJson starts from a
 * complete MaxProfile and overwrites only what the JSON gives, so null or a missing format leaves
 * usable values. A wrong value ends the read with an exception, and no half-read profile gets out.
 */
#include "host/clients/max/MaxProfile.h"

#include <stdexcept>

#include "host/clients/ProfileJson.h"

namespace host::clients {

std::array<MaxFormatProfile, MAX_FORMAT_COUNT> MaxProfile::Defaults() {
    std::array<MaxFormatProfile, MAX_FORMAT_COUNT> f{};
    // Typical eCPMs of a casual game's test traffic, per impression.
    f[static_cast<std::size_t>(MaxFormat::Banner)].Revenue = 0.0004;
    f[static_cast<std::size_t>(MaxFormat::Mrec)].Revenue = 0.0009;
    f[static_cast<std::size_t>(MaxFormat::Interstitial)].Revenue = 0.008;
    f[static_cast<std::size_t>(MaxFormat::Rewarded)].Revenue = 0.015;
    f[static_cast<std::size_t>(MaxFormat::RewardedInterstitial)].Revenue = 0.011;
    return f;
}

MaxProfile MaxProfile::FromJson(const nlohmann::json& max, const std::string& where) {
    using namespace profile_json;
    MaxProfile p;
    if (max.is_null()) return p;
    if (!max.is_object()) Wrong(where, "an object", max);
    ReadNonNegative(max, where, "initLatency", p.InitLatency);
    ReadNonNegative(max, where, "displayLatency", p.DisplayLatency);
    if (const auto* seed = Member(max, where, "seed")) {
        // The JSON parser stores whole numbers without a sign as unsigned: 7 passes, -7 and 7.0 do
        // not.
        if (!seed->is_number_unsigned()) Wrong(where + ".seed", "a whole number of 0 or more", *seed);
        p.Seed = seed->get<std::uint64_t>();
    }
    for (int i = 0; i < MAX_FORMAT_COUNT; ++i) {
        const char* name = MaxFormatName(static_cast<MaxFormat>(i));
        const auto* f = Member(max, where, name);
        if (!f) continue;
        // The full path goes into the error text, for example "sandbox.max.Interstitial".
        const std::string at = where + "." + name;
        if (!f->is_object()) Wrong(at, "an object", *f);
        MaxFormatProfile& out = p.Formats[static_cast<std::size_t>(i)];
        ReadFraction(*f, at, "fill", out.Fill);
        ReadNonNegative(*f, at, "latencyMin", out.LatencyMin);
        ReadNonNegative(*f, at, "latencyMax", out.LatencyMax);
        ReadInteger(*f, at, "errorCode", out.ErrorCode);
        ReadText(*f, at, "errorMessage", out.ErrorMessage);
        ReadFraction(*f, at, "showFailure", out.ShowFailure);
        ReadNonNegative(*f, at, "revenue", out.Revenue);
        ReadText(*f, at, "networkName", out.NetworkName);
        ReadNonNegative(*f, at, "refreshSeconds", out.RefreshSeconds);
        ReadNonNegative(*f, at, "showSeconds", out.ShowSeconds);
        ReadNonNegative(*f, at, "rewardSeconds", out.RewardSeconds);
        // Checked once both are read, since either may still be the default: latencyMax 0.2 alone
        // is refused against the default latencyMin of 0.3, and latencyMin 2 alone against the
        // default latencyMax of 1.2.
        if (out.LatencyMax < out.LatencyMin)
            throw std::invalid_argument(at + ".latencyMax: expected at least latencyMin (" + std::to_string(out.LatencyMin) +
                                        "), found " + std::to_string(out.LatencyMax));
    }
    return p;
}

}  // namespace host::clients
