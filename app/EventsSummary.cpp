/*
 * Folds event store rows, one Add call at a time, into the running figures of an EventsSummary.
 * AppMetrica rows feed the level funnel, the revenue and the errors, while "max" and "admob" rows
 * feed separate ad network totals, so the two revenue figures are not added together. A row whose
 * reading throws is set aside with its reason and left out of the call counts. The lists keep the
 * order of the Add calls, so rows must be added by time for them to be in time order.
 */
#include "app/EventsSummary.h"

#include <charconv>
#include <cstdio>
#include <cmath>
#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>

namespace {

// The custom event's path back from its nested-object form: {"a":{"b":"c"}} -> a, b, c.
std::vector<std::string> PathOf(const nlohmann::json& value) {
    std::vector<std::string> path;
    const nlohmann::json* node = &value;
    // Goes down only through objects with exactly one key, so an empty object, a second key or a
    // leaf that is not a string ends in an empty path.
    while (node->is_object() && node->size() == 1) {
        path.push_back(node->begin().key());
        node = &node->begin().value();
    }
    if (node->is_string()) path.push_back(node->get<std::string>());
    else path.clear();  // not a path
    return path;
}

// "Level_12" gives 12. "Level_", "Level_12b" and a number too large for an int are refused, so use
// `level` only after true.
bool LevelNumber(const std::string& text, int& level) {
    constexpr std::string_view PREFIX = "Level_";
    if (text.rfind(PREFIX, 0) != 0) return false;
    const char* first = text.data() + PREFIX.size();
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, level);
    return ec == std::errc() && end == last;
}

}  // namespace

std::string EventsSummary::FormatTime(double unixSeconds) {
    // 0000-01-01 and 10000-01-01 in seconds since 1970: beyond them the text would not fit.
    constexpr double FIRST = -62167219200.0, END = 253402300800.0;
    // The negated range also catches NaN, which fails both comparisons.
    if (!(unixSeconds >= FIRST && unixSeconds < END)) {
        char text[40];
        std::snprintf(text, sizeof text, "time %g s", unixSeconds);
        return text;
    }
    // Floor, not truncation, keeps the milliseconds positive before 1970: -0.5 becomes second -1
    // plus 500 ms, shown as 1969-12-31 23:59:59.500.
    auto whole = static_cast<std::time_t>(std::floor(unixSeconds));
    int millis = static_cast<int>(std::floor((unixSeconds - static_cast<double>(whole)) * 1000.0));
    std::tm tm{};
    gmtime_r(&whole, &tm);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
    return text;
}

void EventsSummary::Add(const host::clients::EventRecord& r) {
    try {
        if (r.Client == "appmetrica") AddAppMetrica(r);
        else if (IsAdNetwork(r.Client)) AddAdNetworkCall(r);
    } catch (const nlohmann::json::exception& e) {
        // One odd row (written by another version, or edited by hand) must not hide the rest.
        if (SkippedRows.size() < SKIPPED_ROWS_SHOWN) {
            std::string reason = e.what();
            // Drops the library's "[json.exception...] " prefix, so that only the readable part of
            // the message is kept.
            if (auto close = reason.find("] "); reason.rfind("[json.exception.", 0) == 0 && close != std::string::npos)
                reason = reason.substr(close + 2);
            SkippedRows.push_back({r.Time, r.Seq, r.Client, r.Op, std::move(reason)});
        }
        ++SkippedRowCount;
        return;
    }
    // Must run before ++Calls: zero calls marks the first row, which sets both ends of the time
    // span.
    if (Calls == 0 || r.Time < FirstTime) FirstTime = r.Time;
    if (Calls == 0 || r.Time > LastTime) LastTime = r.Time;
    ++Calls;
    ++CallsPerOp[{r.Client, r.Op}];
}

// Reads every argument before it changes a figure, so a row that throws changes none.
void EventsSummary::AddAppMetrica(const host::clients::EventRecord& r) {
    // Parsing without exceptions turns malformed text into a non-object, so such a row adds no
    // figures but still counts as a call. A present argument of the wrong type makes value() throw
    // instead, and Add skips the row.
    nlohmann::json args = nlohmann::json::parse(r.Args, nullptr, false);
    if (!args.is_object()) return;
    if (r.Op == "reportEvent") {
        nlohmann::json payload =
            nlohmann::json::parse(args.value("json", std::string()), nullptr, false);
        if (payload.is_discarded()) return;
        std::vector<std::string> path = PathOf(payload);
        std::string name = args.value("name", std::string());
        int level = 0;
        if (name == "GameData" && path.size() == 3 && LevelNumber(path[1], level)) {
            // {"Easy":{"Level_3":"Start"}} adds a start under ("Easy", 3). The lookup creates a
            // missing entry, so an unknown last step erases it again while its counts are all
            // zero, which keeps empty levels out of the funnel.
            LevelCounts& counts = Levels[{path[0], level}];
            if (path[2] == "Start") ++counts.Starts;
            else if (path[2] == "Complete") ++counts.Wins;
            else if (path[2] == "Fail") ++counts.Fails;
            else if (counts.Starts + counts.Wins + counts.Fails == 0) Levels.erase({path[0], level});
        } else if (name == "Extras" && path.size() == 2 && path[0] == "all_try_catch_erros") {
            Errors.push_back({r.Time, path[1]});
        }
    } else if (r.Op == "reportAdRevenue") {
        Impression impression{r.Time, args.value("adNetwork", std::string("unknown")),
                              args.value("adType", std::string("unknown")), 0};
        const auto revenue = args.find("revenue");
        // A missing or non-numeric amount lands in the same counter as another currency.
        if (args.value("currency", std::string()) != "USD" || revenue == args.end() || !revenue->is_number()) {
            ++OtherCurrencyImpressions;
            return;
        }
        impression.RevenueUsd = revenue->get<double>();
        // The totals and the Impressions list take the same amount, so a change to one must be
        // made to the other.
        RevenueTotals& totals = Revenue[{impression.Network, impression.Format}];
        ++totals.Impressions;
        totals.RevenueUsd += impression.RevenueUsd;
        Impressions.push_back(std::move(impression));
    }
}

double EventsSummary::TotalRevenueUsd() const {
    double total = 0;
    for (const auto& [key, totals] : Revenue) total += totals.RevenueUsd;
    return total;
}

void EventsSummary::AddAdNetworkCall(const host::clients::EventRecord& r) {
    if (r.Op != "callback") return;  // the answers tell what happened
    nlohmann::json args = nlohmann::json::parse(r.Args, nullptr, false);
    if (!args.is_object()) return;
    // Unlike value(), these two readers treat a wrong type as absent, so an odd field does not
    // cost the whole row.
    const auto text = [&](const char* key) {
        auto it = args.find(key);
        return it != args.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    // An empty result differs from 0: it lets a paid event without `revenue` fall back to
    // `valueMicros`, where 2500 in USD adds 0.0025.
    const auto number = [&](const char* key) -> std::optional<double> {
        auto it = args.find(key);
        if (it == args.end() || !it->is_number()) return std::nullopt;
        const double v = it->get<double>();
        return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
    };
    const std::string event = text("event");
    const std::string format = text("format");
    if (format.empty()) return;  // the network's own start-up answer
    AdNetworkTotals& t = AdNetworks[{r.Client, format}];
    // Both outcomes count as a request: three loads and one failure give 4 requests, 3 fills and a
    // fill rate of 0.75.
    if (event == "loaded" || event == "loadFailed") {
        ++t.Requests;
        if (event == "loaded") {
            ++t.Fills;
            AdActivities.push_back({r.Time, r.Client, format, false});
        }
        // Answers without a usable latency stay out of the count too, so they don't pull the mean
        // down.
        if (auto latency = number("latency"); latency && *latency >= 0) {
            t.LatencySum += *latency;
            ++t.LatencyCount;
        }
    } else if (event == "shown") {
        ++t.Shows;
        AdActivities.push_back({r.Time, r.Client, format, true});
    } else if (event == "showFailed") {
        ++t.ShowFailures;
    } else if (event == "paid") {
        // US dollars, or the direct network's micros of a currency (counted when in USD).
        if (auto usd = number("revenue")) t.RevenueUsd += *usd;
        else if (auto micros = number("valueMicros"); micros && text("currency") == "USD") t.RevenueUsd += *micros / 1e6;
    }
}
