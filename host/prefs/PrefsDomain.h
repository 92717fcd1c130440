#pragma once
// One set of preferences (the game's own, or the operating system's default application
// preferences) in the store's database. A key holds one value of one type: setting a float on
// an int key replaces the int. Every write is committed before the call returns.
// Main thread only; a second process may use the same file at the same time.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/prefs/PrefsValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace host {

class Trace;

class PrefsDomain {
public:
    struct Entry {
        std::string Key;
        PrefsValue Value;
    };

    PrefsDomain(const PrefsDomain&) = delete;
    PrefsDomain& operator=(const PrefsDomain&) = delete;
    ~PrefsDomain();

    // Writes return false (and log why) when the database refused the write; the value is then
    // not stored. A NaN float is refused: the database cannot hold it.
    bool SetInt(std::string_view key, std::int32_t value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    bool Set(std::string_view key, const PrefsValue& value);

    // A key that is absent or holds another type gives the default: GetInt on a float key
    // returns def, it does not convert.
    std::int32_t GetInt(std::string_view key, std::int32_t def = 0);
    float GetFloat(std::string_view key, float def = 0.0f);
    std::string GetString(std::string_view key, std::string_view def = {});
    std::optional<PrefsValue> Get(std::string_view key);

    bool HasKey(std::string_view key);
    // Returns whether a value was removed.
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // Every entry, ordered by key.
    std::vector<Entry> List();

    // The trace's `store` field for this set ("os"), or empty for the game's own.
    const std::string& StoreName() const { return storeName; }

    // How many writes this set has taken (sets and deletes that went through). Each read is a
    // read transaction of the store, so a reader watching a key that only this process writes
    // can read it again only when this count moves.
    std::uint64_t Writes() const { return writes.load(std::memory_order_relaxed); }

private:
    friend class PrefsStore;
    PrefsDomain(sqlite3* db, const char* table, std::string storeName, Trace* trace);

    sqlite3_stmt* Prepare(const std::string& sql);
    // Counts a write that went through and traces it.
    void RecordWrite(std::string_view op, std::string_view key, const PrefsValue* value);
    void LogFailure(std::string_view what, std::string_view key);

    sqlite3* db;
    std::string storeName;
    Trace* trace;
    std::atomic<std::uint64_t> writes{0};
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    sqlite3_stmt* list = nullptr;
};

}  // namespace host
