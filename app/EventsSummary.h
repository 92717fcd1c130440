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

    // Counts the row, or skips and counts it when its arguments have unexpected types.
    void Add(const host::clients::EventRecord& record);
    double TotalRevenueUsd() const;

    // "2025-03-01 12:34:56.789" (UTC); a time outside the years 0 to 9999 (a damaged row) is
    // shown as its number of seconds: "time 1e+300 s".
    static std::string FormatTime(double unixSeconds);

private:
    void AddAppMetrica(const host::clients::EventRecord& record);
};
