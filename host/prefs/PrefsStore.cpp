#include "host/prefs/PrefsStore.h"

#include <sqlite3.h>

#include <string>
#include <system_error>

#include "host/core/Log.h"
#include "host/prefs/DamagedFile.h"
#include "host/prefs/DataDir.h"
#include "host/prefs/DefaultPreferences.h"
#include "host/prefs/PlayerPrefs.h"

namespace host {

namespace {

namespace fs = std::filesystem;

constexpr const char* APP_TABLE = "app_prefs";
constexpr const char* OS_TABLE = "os_default_prefs";
// The game and `lancer prefs` may hold the file at the same time; a writer waits this long.
constexpr int BUSY_TIMEOUT_MS = 5000;

bool IsCorruption(int code) {
    code &= 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

struct OpenResult {
    sqlite3* db = nullptr;
    bool corrupt = false;
    std::string error;
};

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// The table's column names in order, separated by spaces.
std::string Columns(sqlite3* db, const char* table) {
    std::string columns;
    sqlite3_stmt* info = nullptr;
    const std::string sql = std::string("PRAGMA table_info(") + table + ")";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &info, nullptr) != SQLITE_OK) return columns;
    while (sqlite3_step(info) == SQLITE_ROW)
        columns += (columns.empty() ? "" : " ") + std::string(reinterpret_cast<const char*>(sqlite3_column_text(info, 1)));
    sqlite3_finalize(info);
    return columns;
}

// Opens and prepares the database; on failure the connection is closed and the reason kept.
OpenResult TryOpen(const fs::path& file) {
    OpenResult result;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code) {
        result.corrupt = IsCorruption(code);
        result.error = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        sqlite3_close(db);
        return result;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
    // WAL with FULL sync: a committed write is on disk before the call returns, so it survives
    // a killed process and a power cut; readers in the other process do not block the writer.
    if ((rc = Exec(db, "PRAGMA journal_mode = WAL")) != SQLITE_OK) return fail(rc);
    if ((rc = Exec(db, "PRAGMA synchronous = FULL")) != SQLITE_OK) return fail(rc);

    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_step(check);
    std::string verdict = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : "";
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return fail(rc);
    if (verdict != "ok") {
        result.corrupt = true;
        result.error = "integrity check: " + verdict;
        sqlite3_close(db);
        return result;
    }

    // Values keep their own SQLite type (the column has none), which is the preference's type.
    for (const char* table : {APP_TABLE, OS_TABLE}) {
        std::string sql = std::string("CREATE TABLE IF NOT EXISTS ") + table +
                          " (key TEXT PRIMARY KEY NOT NULL, value NOT NULL"
                          " CHECK (typeof(value) IN ('integer', 'real', 'text'))) WITHOUT ROWID";
        if ((rc = Exec(db, sql.c_str())) != SQLITE_OK) return fail(rc);
        // A valid database whose table has other columns (another program's, or an old layout)
        // would fail at the first write: it is not a preference store.
        if (std::string columns = Columns(db, table); columns != "key value") {
            result.corrupt = true;
            result.error = std::string("its table ") + table + " has the columns \"" + columns +
                           "\", not \"key value\"";
            sqlite3_close(db);
            return result;
        }
    }
    result.db = db;
    return result;
}

}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::Open(const fs::path& dataDir, Trace* trace) {
    EnsureWritableDataDir(dataDir);
    fs::path file = dataDir / FILE_NAME;
    OpenResult opened = TryOpen(file);
    if (!opened.db && opened.corrupt) {
        fs::path kept;
        try {
            kept = MoveDamagedFileAside(file);
        } catch (const fs::filesystem_error& e) {
            throw DataDirError("preference store " + file.string() + " is damaged and cannot be moved aside: " + e.what());
        }
        Log::Error("Preference store " + file.string() + " is damaged or not a preference store (" + opened.error +
                   "); kept it as " + kept.string() + " and started a fresh store");
        opened = TryOpen(file);
    }
    if (!opened.db) {
        throw DataDirError("preference store " + file.string() + " cannot be opened: " + opened.error);
    }
    return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(file), opened.db, trace));
}

PrefsStore::PrefsStore(fs::path file, sqlite3* db, Trace* trace) : file(std::move(file)), db(db) {
    try {
        app.reset(new PrefsDomain(db, APP_TABLE, "", trace));
        os.reset(new PrefsDomain(db, OS_TABLE, "os", trace));
    } catch (...) {
        app.reset();
        sqlite3_close(db);
        throw;
    }
}

PrefsStore::~PrefsStore() {
    PlayerPrefs::Unbind(app.get());
    DefaultPreferences::Unbind(os.get());
    app.reset();
    os.reset();
    sqlite3_close(db);
}

}  // namespace host
