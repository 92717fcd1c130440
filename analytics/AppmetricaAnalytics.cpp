/*
 * Turns game events into nested JSON texts and ad impressions into revenue records, then hands
 * both to the AppMetrica client. A custom event runs through the JSON builder, whose one shared
 * buffer ties it to the main thread. The two revenue routes stay clear of that buffer: each fills
 * a local record with its network's own fields and passes it to Report, which adds the parts
 * common to both and sends it.
 */
#include "analytics/AppmetricaAnalytics.h"

#include <cstdio>

#include "host/clients/Services.h"
#include "services/Print.h"

namespace KestrelvaneMediation {

namespace {

// Changes A to Z alone, byte by byte, so the result does not depend on the locale and UTF-8 bytes
// pass unchanged.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

void Report(host::clients::AppMetricaAdRevenue revenue, AppmetricaAnalytics::AdFormat format,
            const std::string& PlacementName) {
    revenue.Currency = "USD";
    revenue.AdType = AppmetricaAnalytics::GetAdType(format);
    // With an empty name, or a format that does not carry one, the placement field is left
    // untouched.
    if (!PlacementName.empty() && AppmetricaAnalytics::isValidPlacementName(format))
        revenue.AdPlacementName = Lower(PlacementName);
    host::clients::Services::AppMetrica().ReportAdRevenue(revenue);
}

}  // namespace

void AppmetricaAnalytics::ReportCustomEvent(AnalyticsType type, const std::vector<std::string>& data) {
    if (IsNullOrEmpty(data)) return;
    std::string json = GetJsonFromParams(data);
    host::clients::Services::AppMetrica().ReportEvent(AnalyticsTypeName(type), json);
    Print::Log({Print::analytics, "AppMetrica Call", json});
}

void AppmetricaAnalytics::AppendJsonString(const std::string& text) {
    stringBuilder += '"';
    for (char c : text) {
        switch (c) {
            case '"': stringBuilder += "\\\""; break;
            case '\\': stringBuilder += "\\\\"; break;
            case '\b': stringBuilder += "\\b"; break;
            case '\f': stringBuilder += "\\f"; break;
            case '\n': stringBuilder += "\\n"; break;
            case '\r': stringBuilder += "\\r"; break;
            case '\t': stringBuilder += "\\t"; break;
            default:
                // The cast matters: where char is signed, a UTF-8 byte such as 0xC3 would be
                // negative, pass this test and be escaped as a control character.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                    stringBuilder += escaped;
                } else {
                    stringBuilder += c;
                }
        }
    }
    stringBuilder += '"';
}

std::string AppmetricaAnalytics::GetJsonFromParams(const std::vector<std::string>& data) {
    stringBuilder.clear();
    // back() and size() - 1 below need at least one text.
    if (data.empty()) return {};
    // Each text but the last opens an object as its key. For Error, Load, x the loop leaves
    // {"Error":{"Load": in the buffer; then "x" and two closing braces complete it. A single text
    // skips the loop and gets no brace.
    for (std::size_t i = 0; i + 1 < data.size(); ++i) {
        stringBuilder += '{';
        AppendJsonString(data[i]);
        stringBuilder += ':';
    }
    AppendJsonString(data.back());
    stringBuilder.append(data.size() - 1, '}');
    // Returns a copy, so the next build can clear the buffer without touching this result.
    return stringBuilder;
}

host::clients::AppMetricaAdType AppmetricaAnalytics::GetAdType(AdFormat format) {
    using host::clients::AppMetricaAdType;
    switch (format) {
        case AdFormat::Banner: return AppMetricaAdType::Banner;
        case AdFormat::MREC: return AppMetricaAdType::Mrec;
        case AdFormat::Interstitial: return AppMetricaAdType::Interstitial;
        case AdFormat::Rewarded: return AppMetricaAdType::Rewarded;
        case AdFormat::NativeAd: return AppMetricaAdType::Native;
        // App-open ads report as "other", as do rewarded interstitials.
        case AdFormat::AppOpen:
        case AdFormat::RewardedInterstitial: break;
    }
    return AppMetricaAdType::Other;
}

void AppmetricaAnalytics::ReportRevenue_Admob(const std::optional<host::clients::AdValue>& admobAd, AdFormat format,
                                              const std::string& adUnit, const std::string& PlacementName) {
    if (!admobAd) return;
    host::clients::AppMetricaAdRevenue revenue;
    // A micro amount of 2500 becomes about 0.0025.
    revenue.AdRevenue = AdmobRevenue(*admobAd);
    revenue.AdNetwork = "Admob_Native";
    revenue.AdUnitId = adUnit;
    Report(std::move(revenue), format, PlacementName);
}

void AppmetricaAnalytics::ReportRevenue_Applovin(const std::optional<host::clients::MaxAdInfo>& maxAd,
                                                 AdFormat format, const std::string& PlacementName) {
    if (!maxAd) return;
    host::clients::AppMetricaAdRevenue revenue;
    revenue.AdRevenue = maxAd->Revenue;
    revenue.AdNetwork = maxAd->NetworkName;
    revenue.AdUnitId = maxAd->AdUnitIdentifier;
    Report(std::move(revenue), format, PlacementName);
}

}  // namespace KestrelvaneMediation
