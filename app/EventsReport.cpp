/*
 * Renders an EventsSummary as one HTML page with its styles and SVG charts inline, so the page
 * loads nothing else. WriteEventsReport creates a string stream and hands it to one function per
 * section, in page order; the text reaches the caller's stream only at the end. The chart sections
 * share a scheme: Plot gives the margins, YAxis draws the grid and returns the axis maximum, and
 * the marks must be scaled by that returned value to line up with the grid. A series keeps one
 * index for its bars, lines, colour and legend entry.
 */
#include "app/EventsReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <vector>

namespace {

// Every text in the page comes from the store, that is from the game's own calls: escaped.
std::string Html(const std::string& text) {
    // Works in a single pass, so the ampersand of an entity just written is not escaped again:
    // "a<b" becomes "a&lt;b". Quotes are replaced too, which makes the result fit for an attribute
    // value. Bytes of multi-byte UTF-8 characters pass through unchanged.
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

// Fixed notation without an exponent, used for both figures and SVG coordinates. Num(7.256, 1)
// gives "7.3".
std::string Num(double value, int decimals = 2) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Amounts below one cent get six decimals, because a single impression may earn that little:
// 0.00123 shows as $0.001230, 1.5 as $1.5000, and zero as $0.0000.
std::string Usd(double value) { return "$" + Num(value, value != 0 && std::fabs(value) < 0.01 ? 6 : 4); }

const char* PALETTE[] = {"#4e79a7", "#f28e2b", "#59a14f", "#e15759", "#76b7b2",
                         "#edc948", "#b07aa1", "#ff9da7", "#9c755f", "#bab0ac"};
// The index wraps around, so any number of series gets a colour; with ten entries, series 10 looks
// like series 0.
const char* Colour(std::size_t i) { return PALETTE[i % (sizeof PALETTE / sizeof *PALETTE)]; }

// A round step for an axis from 0 to `max` with about five ticks.
double TickStep(double max) {
    // log10 below needs a positive number, and a step of 1 still gives an empty chart an axis.
    if (max <= 0) return 1;
    double raw = max / 5;
    // Takes the first of 1, 2, 5 or 10 times a power of ten that is no smaller than a fifth of
    // `max`. For 37 the raw step is 7.4 and the magnitude 1, so 5 is too small and the step
    // becomes 10.
    double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * magnitude) return m * magnitude;
    // Reached only when rounding in pow or log10 leaves `raw` a hair above ten magnitudes.
    return 10 * magnitude;
}

// Sizes are in SVG units and callers give only width and height. The left margin holds the axis
// labels and the bottom one the captions. A 760 by 300 plot leaves 680 by 236 for the data.
struct Plot {
    double width, height, left = 64, right = 16, top = 16, bottom = 48;
    double InnerWidth() const { return width - left - right; }
    double InnerHeight() const { return height - top - bottom; }
};

// The y axis with grid lines, labelled with `label(value)`; returns the axis maximum.
template <class Label>
double YAxis(std::ostringstream& svg, const Plot& p, double max, Label label) {
    // Rounds the axis up to a whole number of steps: a maximum of 37 with step 10 gives 40 and
    // lines at 0, 10, 20, 30 and 40.
    double step = TickStep(max);
    // At least one step, so that a maximum of 0 still returns 1. Callers divide by this value.
    double top = std::max(step, std::ceil(max / step) * step);
    // Repeated addition drifts a little; the half step of slack keeps the topmost line from being
    // lost to it.
    for (double v = 0; v <= top + step / 2; v += step) {
        // SVG y grows downwards, hence the 1 - v / top: at height 300, value 0 lands on y 252 and
        // the axis maximum on y 16.
        double y = p.top + p.InnerHeight() * (1 - v / top);
        svg << "<line x1='" << p.left << "' x2='" << p.width - p.right << "' y1='" << Num(y, 1) << "' y2='"
            << Num(y, 1) << "' class='grid'/>"
            << "<text x='" << p.left - 6 << "' y='" << Num(y + 4, 1) << "' text-anchor='end'>" << Html(label(v))
            << "</text>";
    }
    return top;
}

// Names are escaped but colours are written as they are, so they must come from constants in the
// code, not from the store.
void Legend(std::ostringstream& html, const std::vector<std::pair<std::string, std::string>>& entries) {
    html << "<div class='legend'>";
    for (const auto& [name, colour] : entries)
        html << "<span><i style='background:" << colour << "'></i>" << Html(name) << "</span>";
    html << "</div>";
}

void LevelFunnel(std::ostringstream& html, const EventsSummary& s) {
    html << "<section><h2>Level funnel</h2>";
    if (s.Levels.empty()) {
        html << "<p class='empty'>No level was started.</p></section>";
        return;
    }
    // Relies on Levels being sorted by mode before level: if the first and last modes are equal,
    // so are all those between. The mode is then left out of the chart labels; the table still
    // shows it.
    bool severalModes = s.Levels.begin()->first.first != s.Levels.rbegin()->first.first;
    int max = 0;
    for (const auto& [key, c] : s.Levels) max = std::max({max, c.Starts, c.Wins, c.Fails});
    // Grows by 80 units per level once 640 is too narrow: 7 levels stay at 640, 10 levels take
    // 864.
    Plot p{std::max(640.0, 64.0 + 80.0 * static_cast<double>(s.Levels.size())), 300};
    std::ostringstream svg;
    svg << "<svg xmlns='http://www.w3.org/2000/svg' width='" << p.width << "' height='" << p.height
        << "' role='img' aria-label='Starts, wins and fails per level'>";
    double top = YAxis(svg, p, max, [](double v) { return Num(v, 0); });
    // Three bars fill at most three quarters of a slot, which leaves a gap between levels. With 10
    // levels the slot is 784 / 10 = 78.4 and a bar 19.6 wide; with few levels the bar stops at 22.
    double slot = p.InnerWidth() / static_cast<double>(s.Levels.size());
    double bar = std::min(22.0, slot / 4);
    std::size_t i = 0;
    const char* colours[] = {"#4e79a7", "#59a14f", "#e15759"};
    for (const auto& [key, c] : s.Levels) {
        std::string label = (severalModes ? key.first + " " : std::string()) + "Level " + std::to_string(key.second);
        // Centres the group of three bars in its slot: for the 10 levels above, (78.4 - 58.8) / 2
        // leaves 9.8 on either side.
        double x0 = p.left + slot * static_cast<double>(i) + (slot - 3 * bar) / 2;
        int values[] = {c.Starts, c.Wins, c.Fails};
        const char* names[] = {"starts", "wins", "fails"};
        for (int k = 0; k < 3; ++k) {
            // Scaled by the maximum that YAxis returned, not by the largest count, or the bars
            // would not agree with the grid.
            double h = p.InnerHeight() * values[k] / top;
            double x = x0 + bar * k;
            svg << "<rect x='" << Num(x, 1) << "' y='" << Num(p.top + p.InnerHeight() - h, 1) << "' width='"
                << Num(bar - 2, 1) << "' height='" << Num(h, 1) << "' fill='" << colours[k] << "'><title>"
                << Html(label) << ": " << values[k] << " " << names[k] << "</title></rect>";
            // The number stands over the middle of the drawn bar, which is 2 narrower than its
            // step, hence the - 1. A zero gets no number, as it would only clutter the base line.
            if (values[k] > 0)
                svg << "<text x='" << Num(x + bar / 2 - 1, 1) << "' y='" << Num(p.top + p.InnerHeight() - h - 3, 1)
                    << "' text-anchor='middle' class='small'>" << values[k] << "</text>";
        }
        svg << "<text x='" << Num(p.left + slot * (static_cast<double>(i) + 0.5), 1) << "' y='"
            << p.height - p.bottom + 18 << "' text-anchor='middle'>" << Html(label) << "</text>";
        ++i;
    }
    svg << "</svg>";
    // The chart waits in its own stream, so the legend written to `html` now appears above it.
    Legend(html, {{"starts", colours[0]}, {"wins", colours[1]}, {"fails", colours[2]}});
    html << svg.str();
    html << "<table><tr><th>Mode</th><th>Level</th><th>Starts</th><th>Wins</th><th>Fails</th><th>Win rate</th></tr>";
    for (const auto& [key, c] : s.Levels) {
        // The win rate counts attempts that ended, not starts: 6 starts with 3 wins and 1 fail
        // give 75%. With none ended a dash is shown, which also avoids dividing by zero.
        int ended = c.Wins + c.Fails;
        html << "<tr><td>" << Html(key.first) << "</td><td>" << key.second << "</td><td>" << c.Starts << "</td><td>"
             << c.Wins << "</td><td>" << c.Fails << "</td><td>"
             << (ended ? Num(100.0 * c.Wins / ended, 0) + "%" : std::string("–")) << "</td></tr>";
    }
    html << "</table></section>";
}

void RevenueOverTime(std::ostringstream& html, const EventsSummary& s) {
    html << "<section><h2>Ad impressions and revenue over time</h2>";
    // The early return also protects front() and back() below, which need at least one impression.
    if (s.Impressions.empty()) {
        html << "<p class='empty'>No ad impression earned revenue.</p></section>";
        return;
    }
    std::map<std::pair<std::string, std::string>, std::size_t> series;  // (network, format) -> colour
    // Numbers the series 0, 1, 2 in the order of Revenue. Every impression must have its network
    // and format in Revenue, since the lookups with at() below throw for an unknown pair.
    for (const auto& [key, totals] : s.Revenue) series.emplace(key, series.size());
    std::vector<std::pair<std::string, std::string>> legend;
    // Entries are later read as legend[k] by series number, so `series` has to iterate in the
    // order in which the numbers were given out.
    for (const auto& [key, index] : series) legend.push_back({key.first + " · " + key.second, Colour(index)});

    // Takes the impressions to be in time order, the first being the earliest. The span is at
    // least one second, so a single impression, or several at the same instant, does not divide by
    // zero.
    double t0 = s.Impressions.front().Time, t1 = s.Impressions.back().Time;
    double span = std::max(t1 - t0, 1.0);
    // Depends on the layout of FormatTime's text: characters 0 to 9 are the date, and the eight
    // from index 11 are the time of day.
    auto timeLabel = [&](double t) { return EventsSummary::FormatTime(t).substr(11, 8); };
    Plot p{760, 300};
    auto xOf = [&](double t) { return p.left + p.InnerWidth() * (t - t0) / span; };
    // Both charts of this section use this axis and the same plot size, so a moment has the same x
    // in each. The five labels stand at x 64, 234, 404, 574 and 744.
    auto timeAxis = [&](std::ostringstream& svg) {
        for (int k = 0; k <= 4; ++k) {
            double t = t0 + span * k / 4;
            svg << "<text x='" << Num(xOf(t), 1) << "' y='" << p.height - p.bottom + 18
                << "' text-anchor='middle'>" << Html(timeLabel(t)) << "</text>";
        }
        svg << "<text x='" << p.left + p.InnerWidth() / 2 << "' y='" << p.height - 8
            << "' text-anchor='middle' class='small'>time (UTC), " << Html(EventsSummary::FormatTime(t0).substr(0, 10))
            << "</text>";
    };

    // Cumulative revenue, one step line per network and format.
    std::map<std::size_t, std::vector<std::pair<double, double>>> lines;
    // One running total per series. Each impression adds the point reached after it, and the axis
    // follows the highest single line, not the sum, because the lines are not stacked.
    std::map<std::size_t, double> running;
    double maxRevenue = 0;
    for (const auto& imp : s.Impressions) {
        std::size_t k = series.at({imp.Network, imp.Format});
        running[k] += imp.RevenueUsd;
        lines[k].push_back({imp.Time, running[k]});
        maxRevenue = std::max(maxRevenue, running[k]);
    }
    std::ostringstream svg;
    svg << "<h3>Cumulative revenue (USD)</h3><svg xmlns='http://www.w3.org/2000/svg' width='" << p.width
        << "' height='" << p.height << "' role='img' aria-label='Cumulative ad revenue over time'>";
    double top = YAxis(svg, p, maxRevenue, [](double v) { return Usd(v); });
    for (const auto& [k, points] : lines) {
        std::ostringstream path;
        double previous = 0;
        // Starts on the base line at the left edge, so a series whose first impression comes late
        // runs flat at zero until then.
        path << "M" << Num(xOf(t0), 1) << "," << Num(p.top + p.InnerHeight(), 1);
        for (const auto& [t, value] : points) {
            double x = xOf(t);
            // Two points per impression make the step: across to its time at the old total, then
            // straight up to the new one. A direct line would suggest revenue earned gradually in
            // between.
            path << " L" << Num(x, 1) << "," << Num(p.top + p.InnerHeight() * (1 - previous / top), 1) << " L"
                 << Num(x, 1) << "," << Num(p.top + p.InnerHeight() * (1 - value / top), 1);
            previous = value;
        }
        // Carries the last total to the right edge; otherwise a series that stopped early would
        // end in the middle of the chart.
        path << " L" << Num(xOf(t1), 1) << "," << Num(p.top + p.InnerHeight() * (1 - previous / top), 1);
        svg << "<path d='" << path.str() << "' fill='none' stroke='" << Colour(k) << "' stroke-width='2'/>";
    }
    timeAxis(svg);
    svg << "</svg>";

    // Impressions per time bucket, stacked by network and format.
    constexpr int BUCKETS = 24;
    // Indexed by bucket first, then by series number.
    std::vector<std::vector<int>> counts(BUCKETS, std::vector<int>(series.size(), 0));
    for (const auto& imp : s.Impressions) {
        // The last impression sits exactly at the end and would compute bucket 24, so it is pulled
        // back into 23. Over a span of 240 seconds a bucket is 10 seconds, and an impression 25
        // seconds in falls into bucket 2.
        int b = std::min(BUCKETS - 1, static_cast<int>((imp.Time - t0) / span * BUCKETS));
        ++counts[b][series.at({imp.Network, imp.Format})];
    }
    // The bars are stacked, so the axis has to fit the largest sum of a bucket, not the largest
    // single series.
    int maxCount = 0;
    for (const auto& bucket : counts) {
        int sum = 0;
        for (int c : bucket) sum += c;
        maxCount = std::max(maxCount, sum);
    }
    // Appended to the stream that already holds the revenue chart, so one legend above serves
    // both.
    svg << "<h3>Impressions</h3><svg xmlns='http://www.w3.org/2000/svg' width='" << p.width << "' height='"
        << p.height << "' role='img' aria-label='Ad impressions over time'>";
    double countTop = YAxis(svg, p, maxCount, [](double v) { return Num(v, 0); });
    double slot = p.InnerWidth() / BUCKETS;
    for (int b = 0; b < BUCKETS; ++b) {
        double base = p.top + p.InnerHeight();
        for (std::size_t k = 0; k < series.size(); ++k) {
            if (counts[b][k] == 0) continue;
            double h = p.InnerHeight() * counts[b][k] / countTop;
            // `base` climbs by each segment's height, so the next series rests on top of the one
            // before. Empty segments are skipped and leave no gap.
            base -= h;
            svg << "<rect x='" << Num(p.left + slot * b + 1, 1) << "' y='" << Num(base, 1) << "' width='"
                << Num(slot - 2, 1) << "' height='" << Num(h, 1) << "' fill='" << Colour(k) << "'><title>"
                << Html(legend[k].first) << ": " << counts[b][k] << "</title></rect>";
        }
    }
    timeAxis(svg);
    svg << "</svg>";
    Legend(html, legend);
    html << svg.str();

    html << "<table><tr><th>Network</th><th>Format</th><th>Impressions</th><th>Revenue (USD)</th></tr>";
    int impressions = 0;
    for (const auto& [key, totals] : s.Revenue) {
        impressions += totals.Impressions;
        html << "<tr><td>" << Html(key.first) << "</td><td>" << Html(key.second) << "</td><td>" << totals.Impressions
             << "</td><td>" << Usd(totals.RevenueUsd) << "</td></tr>";
    }
    html << "<tr class='total'><td>All</td><td></td><td>" << impressions << "</td><td>" << Usd(s.TotalRevenueUsd())
         << "</td></tr></table>";
    if (s.OtherCurrencyImpressions)
        html << "<p class='note'>" << s.OtherCurrencyImpressions
             << " impressions reported in another currency are not in these totals.</p>";
    html << "</section>";
}

// Fills and shows of the ad networks over time, and the table a mediation debugger shows.
void AdNetworkActivity(std::ostringstream& html, const EventsSummary& s) {
    html << "<section><h2>Ad networks: fills and shows over time</h2>";
    // Networks and activities are tested apart: a network may have requests but no fill or show,
    // and then the table appears without a chart.
    if (s.AdNetworks.empty()) {
        html << "<p class='empty'>No ad network answered.</p></section>";
        return;
    }
    if (!s.AdActivities.empty()) {
        const double t0 = s.AdActivities.front().Time, t1 = s.AdActivities.back().Time;
        const double span = std::max(t1 - t0, 1.0);
        constexpr int BUCKETS = 24;
        std::vector<int> fills(BUCKETS, 0), shows(BUCKETS, 0);
        for (const auto& a : s.AdActivities) {
            // Clamped on both sides: the last activity would compute bucket 24, and one earlier
            // than the first would compute a negative index.
            const int b = std::clamp(static_cast<int>((a.Time - t0) / span * BUCKETS), 0, BUCKETS - 1);
            // The conditional yields the chosen vector itself, not a copy, so the increment lands
            // in `shows` or `fills`.
            ++(a.Show ? shows : fills)[b];
        }
        int max = 0;
        // The two bars stand side by side, so the axis needs the largest single count and no sum.
        for (int b = 0; b < BUCKETS; ++b) max = std::max({max, fills[b], shows[b]});
        Plot p{760, 300};
        std::ostringstream svg;
        svg << "<svg xmlns='http://www.w3.org/2000/svg' width='" << p.width << "' height='" << p.height
            << "' role='img' aria-label='Ad fills and shows over time'>";
        const double top = YAxis(svg, p, max, [](double v) { return Num(v, 0); });
        const double slot = p.InnerWidth() / BUCKETS;
        const char* colours[] = {"#4e79a7", "#f28e2b"};
        for (int b = 0; b < BUCKETS; ++b) {
            const int values[] = {fills[b], shows[b]};
            const char* names[] = {"fills", "shows"};
            for (int k = 0; k < 2; ++k) {
                if (values[k] == 0) continue;
                const double h = p.InnerHeight() * values[k] / top;
                // Each slot of about 28.3 units keeps a margin of 1 on either side, and the two
                // bars share the rest, about 13.2 each. The second starts where the first ends.
                svg << "<rect x='" << Num(p.left + slot * b + 1 + k * (slot - 2) / 2, 1) << "' y='"
                    << Num(p.top + p.InnerHeight() - h, 1) << "' width='" << Num((slot - 2) / 2, 1) << "' height='"
                    << Num(h, 1) << "' fill='" << colours[k] << "'><title>" << values[k] << " " << names[k]
                    << "</title></rect>";
            }
        }
        for (int k = 0; k <= 4; ++k) {
            const double t = t0 + span * k / 4;
            svg << "<text x='" << Num(p.left + p.InnerWidth() * k / 4, 1) << "' y='" << p.height - p.bottom + 18
                << "' text-anchor='middle'>" << Html(EventsSummary::FormatTime(t).substr(11, 8)) << "</text>";
        }
        svg << "<text x='" << p.left + p.InnerWidth() / 2 << "' y='" << p.height - 8
            << "' text-anchor='middle' class='small'>time (UTC), " << Html(EventsSummary::FormatTime(t0).substr(0, 10))
            << "</text></svg>";
        Legend(html, {{"fills", colours[0]}, {"shows", colours[1]}});
        html << svg.str();
    }
    html << "<table><tr><th>Network</th><th>Format</th><th>Requests</th><th>Fills</th><th>Fill rate</th>"
            "<th>Mean load</th><th>Shows</th><th>Show failures</th><th>Revenue (USD)</th></tr>";
    // A network without requests or without measured load times shows a dash, so that "nothing to
    // measure" is not read as a rate or latency of zero.
    for (const auto& [key, t] : s.AdNetworks)
        html << "<tr><td>" << Html(key.first) << "</td><td>" << Html(key.second) << "</td><td>" << t.Requests
             << "</td><td>" << t.Fills << "</td><td>" << (t.Requests ? Num(100 * t.FillRate(), 1) + "%" : std::string("–"))
             << "</td><td>" << (t.LatencyCount ? Num(t.MeanLatency(), 2) + " s" : std::string("–")) << "</td><td>"
             << t.Shows << "</td><td>" << t.ShowFailures << "</td><td>" << Usd(t.RevenueUsd) << "</td></tr>";
    html << "</table></section>";
}

void Errors(std::ostringstream& html, const EventsSummary& s) {
    html << "<section><h2>Error events</h2>";
    if (s.Errors.empty()) {
        html << "<p class='empty'>No error event.</p></section>";
        return;
    }
    // Repeats of the same text are folded into one row that keeps how often it occurred and when
    // it was first and last seen.
    struct Seen {
        int Count = 0;
        double First = 0, Last = 0;
    };
    std::map<std::string, Seen> byText;
    for (const auto& e : s.Errors) {
        Seen& seen = byText[e.Text];
        // The old count is 0 only for the first event of a text, so First is set once while Last
        // is overwritten each time. Both are right only if Errors is in time order.
        if (seen.Count++ == 0) seen.First = e.Time;
        seen.Last = e.Time;
    }
    std::vector<std::pair<std::string, Seen>> rows(byText.begin(), byText.end());
    // The rows arrive sorted by text from the map, and the stable sort keeps that order among
    // equal counts, so the same summary gives the same table.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second.Count > b.second.Count; });
    html << "<table><tr><th>Count</th><th>Error</th><th>First</th><th>Last</th></tr>";
    for (const auto& [text, seen] : rows)
        html << "<tr><td>" << seen.Count << "</td><td class='mono'>" << Html(text) << "</td><td>"
             << EventsSummary::FormatTime(seen.First) << "</td><td>" << EventsSummary::FormatTime(seen.Last)
             << "</td></tr>";
    html << "</table></section>";
}

void SkippedRows(std::ostringstream& html, const EventsSummary& s) {
    // Unlike the other sections, this one vanishes when there is nothing to tell. The sentence
    // gives the full count; the table lists the rows that were kept, which may be fewer.
    if (s.SkippedRowCount == 0) return;
    html << "<section><h2>Skipped rows</h2><p class='note'>" << s.SkippedRowCount
         << " rows have arguments of an unexpected type and are not in these figures.</p>"
            "<table><tr><th>Time</th><th>Client</th><th>Operation</th><th>Seq</th><th>Reason</th></tr>";
    for (const auto& row : s.SkippedRows)
        html << "<tr><td>" << EventsSummary::FormatTime(row.Time) << "</td><td>" << Html(row.Client) << "</td><td>"
             << Html(row.Op) << "</td><td>" << row.Seq << "</td><td class='mono'>" << Html(row.Reason) << "</td></tr>";
    html << "</table></section>";
}

void Calls(std::ostringstream& html, const EventsSummary& s) {
    html << "<section><h2>Calls per client and operation</h2>";
    if (s.CallsPerOp.empty()) {
        html << "<p class='empty'>No call recorded.</p></section>";
        return;
    }
    html << "<table><tr><th>Client</th><th>Operation</th><th>Calls</th></tr>";
    for (const auto& [key, count] : s.CallsPerOp)
        html << "<tr><td>" << Html(key.first) << "</td><td>" << Html(key.second) << "</td><td>" << count
             << "</td></tr>";
    html << "</table></section>";
}

}  // namespace

void WriteEventsReport(const EventsSummary& s, const std::string& source, std::ostream& out) {
    // The page is built in memory, so `out` gets a single write. Nothing is checked here: a failed
    // write shows in the state of `out`, which the caller has to test.
    std::ostringstream html;
    html << "<!DOCTYPE html>\n<html lang='en'><head><meta charset='utf-8'><title>Lancer analytics report</title>"
            "<style>"
            "body{font:14px/1.4 system-ui,sans-serif;margin:24px auto;max-width:980px;color:#222}"
            "h1{font-size:22px}h2{font-size:18px;margin-top:32px;border-bottom:1px solid #ddd}h3{font-size:15px}"
            "table{border-collapse:collapse;margin:12px 0}td,th{padding:3px 10px;border-bottom:1px solid #eee;"
            "text-align:left}th{background:#f6f6f6}tr.total td{font-weight:bold}"
            ".cards{display:flex;gap:16px}.card{background:#f6f8fa;border-radius:6px;padding:10px 16px}"
            ".card b{display:block;font-size:20px}"
            "svg text{font:11px system-ui,sans-serif;fill:#444}svg text.small{font-size:10px}"
            "svg .grid{stroke:#e6e6e6}.legend span{margin-right:14px}.legend i{display:inline-block;width:10px;"
            "height:10px;margin-right:4px}.empty,.note{color:#777}.mono{font-family:monospace}"
            "</style></head><body>\n";
    html << "<h1>Lancer analytics report</h1><p>From " << Html(source);
    // FirstTime and LastTime are shown only when there are calls to bound.
    if (s.Calls)
        html << ", " << Html(EventsSummary::FormatTime(s.FirstTime)) << " to " << Html(EventsSummary::FormatTime(s.LastTime))
             << " UTC";
    html << ".</p>";
    int starts = 0, wins = 0, fails = 0, impressions = 0;
    // The cards add up all modes and levels, and paid impressions over all networks and formats.
    for (const auto& [key, c] : s.Levels) starts += c.Starts, wins += c.Wins, fails += c.Fails;
    for (const auto& [key, t] : s.Revenue) impressions += t.Impressions;
    html << "<div class='cards'><div class='card'><b>" << s.Calls << "</b>calls</div><div class='card'><b>" << starts
         << " / " << wins << " / " << fails << "</b>level starts / wins / fails</div><div class='card'><b>"
         << impressions << "</b>paid impressions</div><div class='card'><b>" << Usd(s.TotalRevenueUsd())
         << "</b>ad revenue</div><div class='card'><b>" << s.Errors.size() << "</b>error events</div></div>";
    if (s.Calls == 0) html << "<p class='empty'>No events recorded yet.</p>";
    // Called for an empty summary as well: each section prints its own short note or, for skipped
    // rows, nothing.
    LevelFunnel(html, s);
    RevenueOverTime(html, s);
    AdNetworkActivity(html, s);
    Errors(html, s);
    Calls(html, s);
    SkippedRows(html, s);
    html << "</body></html>\n";
    out << html.str();
}
