/*
 * Builds the `events` subcommand and carries it out: options become a filter, the store is opened
 * read-only, and the matching records are either printed one by one or folded into an
 * EventsSummary that is printed, written as an HTML page, or both. AddEventsCommand registers a
 * callback that calls Run once the command line is parsed; RunEventsCommand wraps the same path in
 * its own parser. Failures take one road: Fail prints the reason and throws CLI::RuntimeError,
 * which Run lets through so that the parser's exit() can turn it into the exit code.
 */
#include "app/EventsCommand.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/EventsReport.h"
#include "app/EventsSummary.h"
#include "host/clients/EventStore.h"

namespace {

// CLI11 writes into these fields while parsing. An empty string stands for an option that was not
// given, so `--client ""` filters nothing.
struct EventsCommandOptions {
    std::string Client, Op, Name, Since;
    bool Json = false;
    bool Summary = false;
    std::string Report;
};

// CLI11's exit() prints nothing for a RuntimeError, so the reason has to be written here. Since
// control never comes back, callers need no return after the call.
[[noreturn]] void Fail(std::ostream& err, const std::string& message) {
    err << "lancer events: " << message << "\n";
    throw CLI::RuntimeError(1);
}

// Seconds since the Unix epoch with the fraction kept, the scale that --since is converted to as
// well.
double NowSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void PrintRow(const host::clients::EventRecord& r, bool json, std::ostream& out) {
    if (json) {
        // The `false` turns parse exceptions off: malformed text yields a discarded value, so one
        // bad row cannot end the listing.
        nlohmann::json args = nlohmann::json::parse(r.Args, nullptr, false);
        if (args.is_discarded()) args = r.Args;  // show it as it is stored
        // nlohmann::json keeps object keys sorted, so the printed order is args, client, name, op
        // and so on, not the order written here.
        nlohmann::json line = {{"time", EventsSummary::FormatTime(r.Time)},
                               {"ts", r.Time},
                               {"client", r.Client},
                               {"op", r.Op},
                               {"name", r.Name},
                               {"args", std::move(args)},
                               {"thread", r.Thread}};
        // An indent of -1 keeps the object on one line, which the one-object-per-line output
        // depends on. The `replace` handler swaps invalid UTF-8 for U+FFFD; the default handler
        // would throw in the middle of the list.
        out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        return;
    }
    // setw sets a minimum width, so a longer client or operation pushes the rest of its row to the
    // right and is never cut.
    out << EventsSummary::FormatTime(r.Time) << "  " << std::left << std::setw(13) << r.Client << "  "
        << std::setw(24) << r.Op << "  " << (r.Name.empty() ? "-" : r.Name) << "  " << r.Args << "  [" << r.Thread
        << "]\n";
}

void PrintSkippedRows(const EventsSummary& s, std::ostream& out) {
    if (s.SkippedRowCount == 0) return;
    out << "\nSkipped rows (arguments of an unexpected type): " << s.SkippedRowCount << "\n";
    for (const auto& row : s.SkippedRows)
        out << "  " << EventsSummary::FormatTime(row.Time) << "  " << row.Client << " " << row.Op << " (seq "
            << row.Seq << "): " << row.Reason << "\n";
    // SkippedRowCount counts every skipped row, while SkippedRows may hold fewer of them: with 12
    // counted and 10 held, this prints "... and 2 more". The cast keeps the comparison signed.
    if (s.SkippedRowCount > static_cast<std::int64_t>(s.SkippedRows.size()))
        out << "  ... and " << s.SkippedRowCount - static_cast<std::int64_t>(s.SkippedRows.size()) << " more\n";
}

nlohmann::json AdNetworksJson(const EventsSummary& s) {
    // Starts as an explicit array so that no networks gives [] and not null; the arrays in
    // PrintSummary do the same.
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& [key, t] : s.AdNetworks)
        rows.push_back({{"network", key.first}, {"format", key.second}, {"requests", t.Requests}, {"fills", t.Fills},
                        {"fillRate", t.FillRate()}, {"meanLoadLatencySeconds", t.MeanLatency()}, {"shows", t.Shows},
                        {"showFailures", t.ShowFailures}, {"revenueUsd", t.RevenueUsd}});
    return rows;
}

// What a mediation debugger shows, per network and format.
void PrintAdNetworks(const EventsSummary& s, std::ostream& out) {
    out << "\nAd networks         network / format         requests   fills  fill rate  mean load    shows  show fails"
           "   revenue USD\n";
    if (s.AdNetworks.empty()) out << "  (none)\n";
    for (const auto& [key, t] : s.AdNetworks) {
        char line[200];
        // The rate is multiplied by 100 for display here, whereas AdNetworksJson passes on the
        // bare FillRate(). The buffer size bounds the write: an ordinary row takes 118 characters,
        // and only a label longer than 41 makes it grow.
        std::snprintf(line, sizeof line, "  %-41s %8d %7d %9.1f%% %9.2fs %8d %11d %13.6f\n",
                      (key.first + " / " + key.second).c_str(), t.Requests, t.Fills, 100 * t.FillRate(), t.MeanLatency(),
                      t.Shows, t.ShowFailures, t.RevenueUsd);
        out << line;
    }
}

void PrintSummary(const EventsSummary& s, const std::string& source, bool json, std::ostream& out) {
    // JSON output is one object with the same keys whether or not anything was recorded; the early
    // return for an empty store further down concerns the text form only.
    if (json) {
        nlohmann::json calls = nlohmann::json::array(), levels = nlohmann::json::array(),
                       revenue = nlohmann::json::array(), errors = nlohmann::json::array();
        for (const auto& [key, n] : s.CallsPerOp) calls.push_back({{"client", key.first}, {"op", key.second}, {"calls", n}});
        for (const auto& [key, c] : s.Levels)
            levels.push_back({{"mode", key.first}, {"level", key.second}, {"starts", c.Starts}, {"wins", c.Wins},
                              {"fails", c.Fails}});
        for (const auto& [key, t] : s.Revenue)
            revenue.push_back({{"network", key.first}, {"format", key.second}, {"impressions", t.Impressions},
                               {"revenueUsd", t.RevenueUsd}});
        for (const auto& e : s.Errors) errors.push_back({{"time", EventsSummary::FormatTime(e.Time)}, {"text", e.Text}});
        nlohmann::json skipped = nlohmann::json::array();
        for (const auto& row : s.SkippedRows)
            skipped.push_back({{"time", EventsSummary::FormatTime(row.Time)}, {"seq", row.Seq}, {"client", row.Client},
                               {"op", row.Op}, {"reason", row.Reason}});
        nlohmann::json summary = {{"store", source},     {"calls", s.Calls},         {"perOperation", calls},
                                  {"levels", levels},    {"adRevenue", revenue},     {"adRevenueUsd", s.TotalRevenueUsd()},
                                  {"errors", errors},    {"otherCurrencyImpressions", s.OtherCurrencyImpressions},
                                  {"skippedRows", s.SkippedRowCount}, {"skipped", skipped}};
        summary["adNetworks"] = AdNetworksJson(s);
        out << summary.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        return;
    }
    out << "Event store: " << source << "\n";
    if (s.Calls == 0) {
        // Zero calls with skipped rows means the store does hold something, so the "nothing
        // recorded" line is left out and the skipped rows explain the empty summary.
        if (s.SkippedRowCount == 0) out << "No events recorded yet.\n";
        PrintSkippedRows(s, out);
        return;
    }
    out << "Calls: " << s.Calls << " (" << EventsSummary::FormatTime(s.FirstTime) << " to "
        << EventsSummary::FormatTime(s.LastTime) << " UTC)\n";

    out << "\nCalls per client and operation\n";
    // std::left and std::right stay in force on the stream until changed, unlike setw, so each row
    // sets both again: names to the left, numbers to the right.
    for (const auto& [key, n] : s.CallsPerOp)
        out << "  " << std::left << std::setw(14) << key.first << std::setw(34) << key.second << std::right
            << std::setw(8) << n << "\n";

    out << "\nLevels              starts    wins   fails\n";
    if (s.Levels.empty()) out << "  (none)\n";
    for (const auto& [key, c] : s.Levels) {
        std::string label = key.first + " Level_" + std::to_string(key.second);
        out << "  " << std::left << std::setw(16) << label << std::right << std::setw(8) << c.Starts << std::setw(8)
            << c.Wins << std::setw(8) << c.Fails << "\n";
    }

    out << "\nAd revenue (USD)    network / format              impressions       revenue\n";
    if (s.Revenue.empty()) out << "  (none)\n";
    // Summed here for the total row only; the revenue beside it comes from TotalRevenueUsd().
    int impressions = 0;
    for (const auto& [key, t] : s.Revenue) {
        impressions += t.Impressions;
        out << "  " << std::left << std::setw(48) << (key.first + " / " + key.second) << std::right << std::setw(11)
            << t.Impressions << std::setw(14) << std::fixed << std::setprecision(6) << t.RevenueUsd << "\n";
    }
    if (!s.Revenue.empty())
        out << "  " << std::left << std::setw(48) << "total" << std::right << std::setw(11) << impressions
            << std::setw(14) << std::fixed << std::setprecision(6) << s.TotalRevenueUsd() << "\n";
    // std::fixed would otherwise stay set on the caller's stream, which is std::cout by default,
    // and change how later floating-point values are printed.
    out << std::defaultfloat;
    if (s.OtherCurrencyImpressions)
        out << "  (" << s.OtherCurrencyImpressions << " impressions in another currency not counted)\n";
    PrintAdNetworks(s, out);

    out << "\nError events: " << s.Errors.size() << "\n";
    for (const auto& e : s.Errors) out << "  " << EventsSummary::FormatTime(e.Time) << "  " << e.Text << "\n";
    PrintSkippedRows(s, out);
}

// Checks come before output: the --since text, the data directory, the store, then the client
// name. A mistyped client therefore fails before --report can truncate an existing file.
void Run(const EventsCommandOptions& o, const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err) {
    host::clients::EventFilter filter;
    if (!o.Client.empty()) filter.Client = o.Client;
    if (!o.Op.empty()) filter.Op = o.Op;
    if (!o.Name.empty()) filter.Name = o.Name;
    if (!o.Since.empty()) {
        double since = 0;
        if (!ParseSince(o.Since, NowSeconds(), since))
            Fail(err, "--since \"" + o.Since + "\": expected seconds since 1970, a UTC date and time "
                      "(2025-01-01T12:00) or an age (90s, 15m, 2h, 1d)");
        filter.Since = since;
    }

    // The error_code overloads keep the file system checks from throwing. A directory that does
    // not exist passes; only a path that exists and is something else is refused.
    if (std::error_code ec; std::filesystem::exists(dataDir, ec) && !std::filesystem::is_directory(dataDir, ec))
        Fail(err, "the data directory " + dataDir.string() + " is a file, not a directory; choose another with --data-dir DIR");
    const auto file = dataDir / host::clients::EventStore::FILE_NAME;
    std::unique_ptr<host::clients::EventStore> store;
    try {
        std::string note;
        // A null store means that nothing was recorded yet and is not a failure, so the code below
        // tests the pointer before each use. A note goes to err, which keeps JSON on out
        // parseable.
        store = host::clients::EventStore::OpenReadOnly(file, &note);
        if (!note.empty()) err << "lancer events: " << note << "\n";
    } catch (const std::exception& e) {
        Fail(err, e.what());
    }

    try {
        // A client the store never heard of is most likely a typing mistake: say so rather than
        // print nothing.
        if (store && filter.Client) {
            const std::vector<std::string> clients = store->Clients();
            // The whole list of known clients is searched, not the filtered rows, so a valid
            // client whose calls are all older than --since still gives an empty result and no
            // error.
            if (std::find(clients.begin(), clients.end(), *filter.Client) == clients.end()) {
                std::string known;
                for (const auto& c : clients) known += (known.empty() ? "" : ", ") + c;
                Fail(err, "no calls from a client \"" + *filter.Client + "\" in " + file.string() +
                              (known.empty() ? std::string(" (it holds none yet)") : "; it holds calls from " + known));
            }
        }
        if (o.Summary || !o.Report.empty()) {
            EventsSummary summary;
            // Without a store the summary stays empty, and the page or the printed summary is
            // still produced from it. The query also runs before the page is opened, so a query
            // that throws leaves an earlier report as it was.
            if (store)
                store->Query(filter, [&](const host::clients::EventRecord& r) {
                    summary.Add(r);
                    return true;
                });
            if (!o.Report.empty()) {
                std::ofstream page(o.Report, std::ios::out | std::ios::trunc);
                if (!page) Fail(err, "cannot write " + o.Report);
                WriteEventsReport(summary, file.string(), page);
                // Writes are buffered, so a full disk may show only when the stream is flushed.
                // Closing first makes the second check see that failure too.
                page.close();
                if (!page) Fail(err, "cannot write " + o.Report);
                // Said only when no summary follows, so that `--report x.html --summary --json`
                // still puts a single JSON object on out.
                if (!o.Summary) out << "Report written to " << o.Report << "\n";
            }
            if (o.Summary) PrintSummary(summary, file.string(), o.Json, out);
            return;
        }
        if (!store) return;  // nothing recorded yet: an empty list
        store->Query(filter, [&](const host::clients::EventRecord& r) {
            PrintRow(r, o.Json, out);
            // Hands the stream's state back to the query, so a closed pipe is reported as false;
            // the summary callback above answers true for each record.
            return static_cast<bool>(out);
        });
    } catch (const CLI::RuntimeError&) {
        throw;
    } catch (const std::exception& e) {
        Fail(err, e.what());
    }
}

// Accepts a number only if it fills the text: "15" gives 15, while "15m", " 15" and an empty text
// give nothing. A value out of range for T gives nothing either.
template <class T>
std::optional<T> Whole(std::string_view text) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

// Tries the three forms in a fixed order, and a bare number wins: "2025" means 2025 seconds after
// the epoch, not a year. `since` is written only just before a true result.
bool ParseSince(const std::string& text, double now, double& since) {
    if (text.empty()) return false;
    // from_chars also reads "inf" and "nan", which isfinite turns away.
    if (auto seconds = Whole<double>(text); seconds && std::isfinite(*seconds)) {
        since = *seconds;
        return true;
    }
    // An age: a whole number and a unit.
    char unit = text.back();
    // With `now` at 10000, "2h" gives 10000 - 2 * 3600 = 2800. A negative amount or an unknown
    // unit (scale 0) falls through to the date pattern, which "-5m" does not match either.
    if (auto amount = Whole<long long>(std::string_view(text).substr(0, text.size() - 1)); amount && *amount >= 0) {
        double scale = unit == 's' ? 1 : unit == 'm' ? 60 : unit == 'h' ? 3600 : unit == 'd' ? 86400 : 0;
        if (scale > 0) {
            since = now - static_cast<double>(*amount) * scale;
            return true;
        }
    }
    // A UTC date with an optional time.
    std::tm tm{};
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char sep = 0, tail = 0;
    // The field count tells how far the text matched: 3 is a date, 6 reaches the minutes, 7 the
    // seconds, and 8 means one more character follows. "2025-01-01T12" stops at 5 and is refused.
    int fields = std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%c", &year, &month, &day, &sep, &hour, &minute,
                             &second, &tail);
    bool dateOnly = fields == 3;
    bool withTime = fields >= 6 && (sep == 'T' || sep == ' ');
    if (!dateOnly && !withTime) return false;
    if (fields == 6) {  // "HH:MM" possibly followed by Z
        // For "2025-01-01T12:00Z" the last colon is at index 13, so the text from index 16 on is
        // "Z".
        std::size_t colon = text.rfind(':');
        std::string rest = text.substr(colon + 3);
        if (!(rest.empty() || rest == "Z")) return false;
    } else if (fields == 7) {
        // The exact lengths (19 here, 20 with Z, 10 for a date alone) demand two-digit parts,
        // since %2d would also take one digit: "2025-1-1" reads as a date but has 8 characters.
        if (text.size() != 19) return false;
    } else if (fields == 8) {
        if (tail != 'Z' || text.size() != 20) return false;
    } else if (dateOnly && text.size() != 10) {
        return false;
    }
    // Second 60 admits a leap second, which timegm carries into the next minute.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) return false;
    // std::tm counts years from 1900 and months from 0, so January 2025 is 125 and 0. A date
    // without a time keeps zeros and means midnight.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // timegm reads the fields as UTC; mktime would apply the machine's time zone. "2025-01-01"
    // gives 1735689600.
    since = static_cast<double>(timegm(&tm));
    return true;
}

CLI::App* AddEventsCommand(CLI::App& app, std::function<std::filesystem::path()> dataDir, std::ostream& out,
                           std::ostream& err) {
    // The options are bound by reference to these fields and must outlive this function. The
    // callback's copy of the pointer keeps them alive as long as the subcommand exists.
    auto options = std::make_shared<EventsCommandOptions>();
    CLI::App* events = app.add_subcommand("events", "List what the analytics and attribution clients recorded");
    events->add_option("--client", options->Client, "Only this client (firebase, gameanalytics, appmetrica, adjust)");
    events->add_option("--op", options->Op, "Only this operation (logEvent, reportAdRevenue, ...)");
    events->add_option("--name", options->Name, "Only events of this name (GameData, ad_impression, ...)");
    events->add_option("--since", options->Since,
                       "Only calls since: seconds since 1970, a UTC time (2025-01-01T12:00) or an age (15m, 2h)");
    events->add_flag("--json", options->Json, "One JSON object per line (with --summary: one object)");
    events->add_flag("--summary", options->Summary,
                     "Counts per client and operation, level funnel, ad revenue per network and format, ad network "
                     "requests, fills and shows, errors");
    events->add_option("--report", options->Report, "Write a self-contained HTML report to this file");
    // out and err are captured by reference, so both streams must live until the command line has
    // been parsed.
    events->callback([options, dataDir, &out, &err] { Run(*options, dataDir(), out, err); });
    return events;
}

int RunEventsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir, std::ostream& out,
                     std::ostream& err) {
    CLI::App app{"lancer"};
    // Without this, an empty argument list would parse cleanly and return 0 with nothing done.
    app.require_subcommand(1);
    AddEventsCommand(app, [dataDir] { return dataDir; }, out, err);
    // CLI11 takes a vector of arguments last first: {"events", "--json"} is passed as {"--json",
    // "events"}.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        return app.exit(e, out, err);
    }
    return 0;
}
