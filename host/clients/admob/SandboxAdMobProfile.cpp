/*
 * Builds the sandbox network's profile from a JSON object. A profile full of defaults is made
 * first, then the members found in the JSON replace single values, format by format and lastly for
 * the network as a whole. Range checks look at the value after reading, and a bad one throws, so
 * the caller gets either a complete profile or none.
 */
#include "host/clients/admob/SandboxAdMobProfile.h"

#include <stdexcept>

#include "host/clients/ProfileJson.h"
#include "host/clients/ProfileMembers.h"

namespace host::clients {

using namespace profile_json;

// Starts from the struct's own initialisers and sets only what differs: Banner keeps Fill 1.0 and
// gets 300 micros, which is 0.0003 per impression or 0.30 per thousand.
std::array<AdMobFormatProfile, ADMOB_FORMAT_COUNT> AdMobProfile::Defaults() {
    std::array<AdMobFormatProfile, ADMOB_FORMAT_COUNT> f{};
    // Revenue per impression at ordinary test-market prices (eCPM / 1000, in micros).
    f[static_cast<int>(AdMobFormat::AppOpen)].RevenueMicros = 4000;
    f[static_cast<int>(AdMobFormat::AppOpen)].ShowSeconds = 4;
    f[static_cast<int>(AdMobFormat::Banner)].RevenueMicros = 300;
    f[static_cast<int>(AdMobFormat::Banner)].RefreshSeconds = 60;
    f[static_cast<int>(AdMobFormat::SqaureBanner)].RevenueMicros = 800;
    f[static_cast<int>(AdMobFormat::SqaureBanner)].RefreshSeconds = 60;
    f[static_cast<int>(AdMobFormat::Interstitial)].RevenueMicros = 5000;
    f[static_cast<int>(AdMobFormat::Rewarded)].RevenueMicros = 10000;
    f[static_cast<int>(AdMobFormat::Rewarded)].ShowSeconds = 6;
    f[static_cast<int>(AdMobFormat::Rewarded)].RewardSeconds = 5;
    f[static_cast<int>(AdMobFormat::RewardedIntersititial)].RevenueMicros = 8000;
    f[static_cast<int>(AdMobFormat::RewardedIntersititial)].ShowSeconds = 6;
    f[static_cast<int>(AdMobFormat::RewardedIntersititial)].RewardSeconds = 5;
    return f;
}

namespace {

void Chance(const nlohmann::json& o, const std::string& at, const char* key, double& out) {
    ReadNumber(o, at, key, out);
    if (out < 0 || out > 1) throw std::invalid_argument(at + "." + key + ": expected a chance from 0 to 1");
}

// Zero is accepted because it has a meaning for some members, such as no refresh for a banner.
void Seconds(const nlohmann::json& o, const std::string& at, const char* key, double& out) {
    ReadNumber(o, at, key, out);
    if (out < 0) throw std::invalid_argument(at + "." + key + ": expected seconds, 0 or more");
}

AdValue::PrecisionType ParsePrecision(const std::string& at, const std::string& text) {
    static const char* names[] = {"Unknown", "Estimated", "PublisherProvided", "Precise"};
    // The index is cast straight to the enum, so the names must stay in the order of its values.
    // The match is exact: "precise" is refused.
    for (int i = 0; i < 4; ++i)
        if (text == names[i]) return static_cast<AdValue::PrecisionType>(i);
    throw std::invalid_argument(at + ": expected Unknown, Estimated, PublisherProvided or Precise, found \"" + text + "\"");
}

void ReadFormat(const nlohmann::json& o, const std::string& at, AdMobFormatProfile& f) {
    if (!o.is_object()) Wrong(at, "an object", o);
    Chance(o, at, "fill", f.Fill);
    Seconds(o, at, "latencyMin", f.LatencyMin);
    Seconds(o, at, "latencyMax", f.LatencyMax);
    // Compared once both are in, so a lone bound is held against the default of the other:
    // latencyMin 1.0 by itself throws, as latencyMax is still 0.8.
    if (f.LatencyMax < f.LatencyMin) throw std::invalid_argument(at + ": latencyMax is below latencyMin");
    ReadInteger(o, at, "errorCode", f.ErrorCode);
    ReadText(o, at, "errorMessage", f.ErrorMessage);
    Chance(o, at, "showFailRate", f.ShowFailRate);
    // Read through a long long because std::int64_t is a different type on some platforms.
    // Starting from the current value keeps the default when the member is absent.
    long long micros = f.RevenueMicros;
    ReadInteger(o, at, "revenueMicros", micros);
    if (micros < 0) throw std::invalid_argument(at + ".revenueMicros: expected 0 or more");
    f.RevenueMicros = micros;
    std::string precision;
    ReadText(o, at, "precision", precision);
    // With no text given, the precision already in the profile stays.
    if (!precision.empty()) f.Precision = ParsePrecision(at + ".precision", precision);
    ReadText(o, at, "currency", f.Currency);
    Seconds(o, at, "refreshSeconds", f.RefreshSeconds);
    Seconds(o, at, "showSeconds", f.ShowSeconds);
    Seconds(o, at, "rewardSeconds", f.RewardSeconds);
}

}  // namespace

AdMobProfile AdMobProfile::FromJson(const nlohmann::json& admob, const std::string& where) {
    AdMobProfile profile;
    if (admob.is_null()) return profile;
    if (!admob.is_object()) Wrong(where, "an object", admob);
    // A member that names no format is left unread, so the config check warns about it.
    for (auto& [key, value] : admob.items()) {
        const auto format = ParseAdMobFormat(key);
        // Network-wide members such as "seed" also pass through this loop and are skipped here;
        // they are read after it.
        if (!format) continue;
        ProfileMembers::LookedUp(where, key);
        ReadFormat(value, where + "." + key, profile.For(*format));
    }
    Seconds(admob, where, "initLatency", profile.InitLatency);
    ReadBool(admob, where, "initReady", profile.InitReady);
    long long seed = static_cast<long long>(profile.Seed);
    ReadInteger(admob, where, "seed", seed);
    // A negative seed wraps modulo 2^64, so -1 becomes 18446744073709551615 and is still a usable,
    // repeatable seed.
    profile.Seed = static_cast<std::uint64_t>(seed);
    return profile;
}

}  // namespace host::clients
