#pragma once
// What the event store says about a run, for `lancer events --summary` and `--report`: calls
// per client and operation, the level funnel, ad revenue per network and format, and the error
// events. Read from the AppMetrica calls, which every level, error and revenue event reaches
// whatever the other services' readiness.

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "host/clients/EventStore.h"

struct LevelCounts {
    int Starts = 0, Wins = 0, Fails = 0;
};

struct RevenueTotals {
    int Impressions = 0;
    double RevenueUsd = 0;
};

struct Impression {
    double Time = 0;
    std::string Network, Format;
    double RevenueUsd = 0;
};

// What an ad network's sandbox answered for one format ("max" / "Interstitial").
struct AdNetworkTotals {
    int Requests = 0;      // ad requests answered, filled or not (a banner's refreshes too)
    int Fills = 0;
    int Shows = 0;         // ads displayed
    int ShowFailures = 0;
    double LatencySum = 0; // seconds from request to answer, over the answers that tell it
    int LatencyCount = 0;
    double RevenueUsd = 0; // of the paid impressions

    double FillRate() const { return Requests ? static_cast<double>(Fills) / Requests : 0; }
    // Seconds; 0 when no answer told its latency.
    double MeanLatency() const { return LatencyCount ? LatencySum / LatencyCount : 0; }
};

// One fill or one show, for the chart over time.
struct AdActivity {
    double Time = 0;
    std::string Network, Format;
    bool Show = false;  // else a fill
};

struct ErrorEvent {
    double Time = 0;
    std::string Text;
};

// A row left out of the figures: its arguments do not have the types the figures read.
struct SkippedRow {
    double Time = 0;
    std::int64_t Seq = 0;
    std::string Client, Op, Reason;
};

struct EventsSummary {
    static constexpr std::size_t SKIPPED_ROWS_SHOWN = 10;  // the first ones; the rest are counted

    std::int64_t Calls = 0;
    double FirstTime = 0, LastTime = 0;
    std::map<std::pair<std::string, std::string>, std::int64_t> CallsPerOp;  // (client, op)
    // (mode, level number): ordered by mode, then level.
    std::map<std::pair<std::string, int>, LevelCounts> Levels;
    std::map<std::pair<std::string, std::string>, RevenueTotals> Revenue;  // (network, format)
    std::vector<Impression> Impressions;     // in time order
    std::int64_t OtherCurrencyImpressions = 0;  // revenue not in USD: counted, not summed
    std::vector<ErrorEvent> Errors;          // in time order
    std::int64_t SkippedRowCount = 0;
    std::vector<SkippedRow> SkippedRows;     // the first SKIPPED_ROWS_SHOWN, in time order
    // The ad networks' own rows ("max", "admob"): requests, fills, shows, revenue.
    std::map<std::pair<std::string, std::string>, AdNetworkTotals> AdNetworks;  // (network, format)
    std::vector<AdActivity> AdActivities;    // in time order

    // Counts the row, or skips and counts it when its arguments have unexpected types.
    void Add(const host::clients::EventRecord& record);
    // A row of an ad network's sandbox (client "max" or "admob"); Add passes them on.
    void AddAdNetworkCall(const host::clients::EventRecord& record);
    static bool IsAdNetwork(const std::string& client) { return client == "max" || client == "admob"; }
    double TotalRevenueUsd() const;

    // "2025-03-01 12:34:56.789" (UTC); a time outside the years 0 to 9999 (a damaged row) is
    // shown as its number of seconds: "time 1e+300 s".
    static std::string FormatTime(double unixSeconds);

private:
    void AddAppMetrica(const host::clients::EventRecord& record);
};
