/*
 * Reads and writes one key/value table through five statements, prepared once in the constructor
 * and reused by the calls. The typed setters go through Set and the typed getters through Get, so
 * the mapping between C++ and SQLite types sits in Set and ReadValue. A call binds what it needs,
 * steps, and leaves the reset to StatementUse. Writes that go through end in RecordWrite, which
 * counts and traces them. Failures end in LogFailure, which reads the connection's latest error
 * and so has to run before anything else uses that connection.
 */
#include "host/prefs/PrefsDomain.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "host/core/Log.h"
#include "host/core/Trace.h"

namespace host {

namespace {

// Resets a statement when the call that used it returns, so it holds no read lock between calls.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement);
        // A reset keeps the bound values. Clearing them as well means a later call cannot inherit
        // a key or value from this one.
        sqlite3_clear_bindings(statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement;
};

void BindKey(sqlite3_stmt* statement, std::string_view key) {
    // The view need not end in a NUL, so its length is passed, and SQLITE_TRANSIENT makes SQLite
    // take its own copy of the bytes.
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

// Reads column `column` as a preference; values written by hand with the sqlite3 tool that fit
// none of the three types (NULL, blobs, integers beyond 32 bits) read as absent.
std::optional<PrefsValue> ReadValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER: {
            sqlite3_int64 number = sqlite3_column_int64(statement, column);
            // Checked before the cast: 2147483648 reads as absent instead of turning into
            // -2147483648.
            if (number < std::numeric_limits<std::int32_t>::min() ||
                number > std::numeric_limits<std::int32_t>::max()) {
                return std::nullopt;
            }
            return PrefsValue{static_cast<std::int32_t>(number)};
        }
        case SQLITE_FLOAT:
            return PrefsValue{static_cast<float>(sqlite3_column_double(statement, column))};
        case SQLITE_TEXT: {
            // The text is fetched before its byte count, so the count is that of the UTF-8 form.
            // Using the count also keeps text that has a NUL inside it whole.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            return PrefsValue{std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))};
        }
        default:
            return std::nullopt;
    }
}

nlohmann::json TraceValue(const PrefsValue& value) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) return *number;
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    float number = std::get<float>(value);
    if (!std::isfinite(number)) return FormatPrefsValue(value);  // JSON has no infinities
    // Through the shortest text, so 0.1f shows as 0.1 rather than 0.10000000149011612.
    return std::stod(FormatPrefsValue(value));
}

}  // namespace

PrefsDomain::PrefsDomain(sqlite3* db, const char* table, std::string storeName, Trace* trace)
    : db(db), storeName(std::move(storeName)), trace(trace) {
    // The table name is one of the store's two constants, never outside input.
    const std::string name = table;
    // The upsert rewrites the row of an existing key, so a key never has two rows and takes the
    // type of its latest value.
    upsert = Prepare("INSERT INTO " + name + " (key, value) VALUES (?1, ?2) "
                     "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    select = Prepare("SELECT value FROM " + name + " WHERE key = ?1");
    remove = Prepare("DELETE FROM " + name + " WHERE key = ?1");
    removeAll = Prepare("DELETE FROM " + name);
    list = Prepare("SELECT key, value FROM " + name + " ORDER BY key");
}

PrefsDomain::~PrefsDomain() {
    // Finalising has to come before the connection is closed: sqlite3_close refuses while
    // statements remain.
    for (sqlite3_stmt* statement : {upsert, select, remove, removeAll, list}) sqlite3_finalize(statement);
}

sqlite3_stmt* PrefsDomain::Prepare(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        std::string message = std::string("preference store: cannot prepare \"") + sql + "\": " + sqlite3_errmsg(db);
        // The destructor does not run when the constructor throws, so the statements prepared so
        // far are released here. Those not reached yet are still nullptr, which sqlite3_finalize
        // ignores. The message is built first, while the connection still holds this error.
        for (sqlite3_stmt* done : {upsert, select, remove, removeAll, list}) sqlite3_finalize(done);
        throw std::runtime_error(message);
    }
    return statement;
}

void PrefsDomain::LogFailure(std::string_view what, std::string_view key) {
    std::string line = "Preference store: could not ";
    line += what;
    line += " \"";
    line += key;
    line += "\"";
    if (!storeName.empty()) line += " in the " + storeName + " store";
    line += ": ";
    line += sqlite3_errmsg(db);
    Log::Error(line);
}

void PrefsDomain::RecordWrite(std::string_view op, std::string_view key, const PrefsValue* value) {
    // Counted before the trace check, so Writes() moves with tracing off too. Relaxed order is
    // enough for a bare count that publishes no other data.
    writes.fetch_add(1, std::memory_order_relaxed);
    if (trace == nullptr) return;
    nlohmann::json fields = {{"op", op}};
    if (op != "deleteAll") fields["key"] = key;
    if (value != nullptr) fields["value"] = TraceValue(*value);
    if (!storeName.empty()) fields["store"] = storeName;
    trace->Emit("prefs", std::move(fields));
}

bool PrefsDomain::Set(std::string_view key, const PrefsValue& value) {
    StatementUse use(upsert);
    BindKey(upsert, key);
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int(upsert, 2, *number);
    } else if (const auto* text = std::get_if<std::string>(&value)) {
        sqlite3_bind_text(upsert, 2, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
    } else {
        float number = std::get<float>(value);
        if (std::isnan(number)) {
            // SQLite turns NaN into NULL; storing that would lose the key's type and value.
            Log::Error("Preference store: refused to store NaN under \"" + std::string(key) + "\"");
            return false;
        }
        // Widening a float to double is exact, so ReadValue's cast gives the same float back: 0.1f
        // is stored as 0.10000000149011612 and narrows to 0.1f again.
        sqlite3_bind_double(upsert, 2, number);
    }
    // Outside an explicit transaction each statement commits on its own before step returns.
    if (sqlite3_step(upsert) != SQLITE_DONE) {
        LogFailure("store", key);
        return false;
    }
    RecordWrite("set", key, &value);
    return true;
}

bool PrefsDomain::SetInt(std::string_view key, std::int32_t value) { return Set(key, PrefsValue{value}); }
bool PrefsDomain::SetFloat(std::string_view key, float value) { return Set(key, PrefsValue{value}); }
bool PrefsDomain::SetString(std::string_view key, std::string_view value) {
    return Set(key, PrefsValue{std::string(value)});
}

std::optional<PrefsValue> PrefsDomain::Get(std::string_view key) {
    StatementUse use(select);
    BindKey(select, key);
    int rc = sqlite3_step(select);
    if (rc == SQLITE_ROW) return ReadValue(select, 0);
    // SQLITE_DONE means that no row has the key, which is not an error. A failed read is logged,
    // but the caller gets the same empty result.
    if (rc != SQLITE_DONE) LogFailure("read", key);
    return std::nullopt;
}

std::int32_t PrefsDomain::GetInt(std::string_view key, std::int32_t def) {
    auto value = Get(key);
    // get_if gives null for another type, so a key holding 2.0f makes GetInt return def.
    const auto* number = value ? std::get_if<std::int32_t>(&*value) : nullptr;
    return number != nullptr ? *number : def;
}

float PrefsDomain::GetFloat(std::string_view key, float def) {
    auto value = Get(key);
    const auto* number = value ? std::get_if<float>(&*value) : nullptr;
    return number != nullptr ? *number : def;
}

std::string PrefsDomain::GetString(std::string_view key, std::string_view def) {
    auto value = Get(key);
    auto* text = value ? std::get_if<std::string>(&*value) : nullptr;
    return text != nullptr ? std::move(*text) : std::string(def);
}

// Goes through Get, so a stored value that ReadValue rejects counts as no key.
bool PrefsDomain::HasKey(std::string_view key) { return Get(key).has_value(); }

bool PrefsDomain::DeleteKey(std::string_view key) {
    StatementUse use(remove);
    BindKey(remove, key);
    if (sqlite3_step(remove) != SQLITE_DONE) {
        LogFailure("delete", key);
        return false;
    }
    // Deleting an absent key succeeds in SQLite with no rows changed. It returns false here
    // without a log line, a count or a trace record.
    if (sqlite3_changes(db) == 0) return false;
    RecordWrite("delete", key, nullptr);
    return true;
}

bool PrefsDomain::DeleteAll() {
    StatementUse use(removeAll);
    if (sqlite3_step(removeAll) != SQLITE_DONE) {
        LogFailure("delete", "every key");
        return false;
    }
    // An already empty table still counts as a write and is traced, unlike DeleteKey on an absent
    // key.
    RecordWrite("deleteAll", {}, nullptr);
    return true;
}

std::vector<PrefsDomain::Entry> PrefsDomain::List() {
    std::vector<Entry> entries;
    StatementUse use(list);
    int rc;
    while ((rc = sqlite3_step(list)) == SQLITE_ROW) {
        auto value = ReadValue(list, 1);
        if (!value) continue;
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(list, 0));
        entries.push_back({std::string(key, static_cast<std::size_t>(sqlite3_column_bytes(list, 0))), std::move(*value)});
    }
    // The loop ends on SQLITE_DONE or on an error. After an error the entries read so far are
    // still returned.
    if (rc != SQLITE_DONE) LogFailure("list", "every key");
    return entries;
}

}  // namespace host
