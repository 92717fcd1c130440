/*
 * Stores client events in an SQLite file and reads them back in call order. Open gives a writable
 * store, sets a damaged file aside and tries again once, while OpenReadOnly never creates the file
 * and can fall back to reading it without its write-ahead log. Append writes a batch as one
 * transaction through an insert statement prepared in the constructor. The connection and that
 * statement are shared, so the methods that use them hold the mutex throughout.
 */
#include "host/clients/EventStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>

#include <stdexcept>
#include <string>
#include <system_error>

#include "host/core/Log.h"
#include "host/prefs/DamagedFile.h"

namespace host::clients {

namespace {

// How long SQLite keeps retrying a locked database before it reports SQLITE_BUSY.
constexpr int BUSY_TIMEOUT_MS = 5000;

// Run at each writable open, so both statements must do nothing when their object exists. The
// inserts leave out id, which SQLite then assigns itself, and the index matches the order Query
// sorts by.
const char* SCHEMA = R"sql(
CREATE TABLE IF NOT EXISTS events (
    id     INTEGER PRIMARY KEY,
    time   REAL    NOT NULL,
    seq    INTEGER NOT NULL,
    client TEXT    NOT NULL,
    op     TEXT    NOT NULL,
    name   TEXT    NOT NULL DEFAULT '',
    args   TEXT    NOT NULL DEFAULT '{}',
    thread TEXT    NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS events_by_time ON events (time, seq);
)sql";

// Closes the connection, so the caller must not use db afterwards. The message belongs to the
// connection and is copied before the close.
[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& what, sqlite3* db) {
    std::string reason = db ? sqlite3_errmsg(db) : "out of memory";
    if (db) sqlite3_close_v2(db);
    throw std::runtime_error("event store " + file.string() + ": " + what + ": " + reason);
}

std::string Text(sqlite3_stmt* statement, int column) {
    // The text is fetched before its byte count, so the count refers to the UTF-8 form. Passing
    // the length keeps embedded zero bytes, and a NULL column becomes an empty string.
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

void Bind(sqlite3_stmt* statement, int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the string need not outlive this call.
    // An empty string is bound as empty text, not NULL, which the NOT NULL columns would refuse.
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

}  // namespace

namespace {
bool IsDamaged(int code) {
    // Extended result codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and
    // 267 & 255 is 11, SQLITE_CORRUPT.
    code &= 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

// Opens the store for writing and makes its table. Null with the reason (and whether the file
// is damaged rather than unreachable) when it cannot.
sqlite3* TryOpenWritable(const std::filesystem::path& file, std::string& error, bool& damaged) {
    sqlite3* db = nullptr;
    // Opening does not yet read the file's content, so a file that is no database usually shows up
    // only at the statements below.
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        // Set before the first statement, since switching to WAL and creating the table can both
        // meet another process's lock.
        sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
        // WAL lets `lancer events` read while the game writes; NORMAL syncs at checkpoints,
        // which the clients ask for at pause and quit.
        char* message = nullptr;
        rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, &message);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, SCHEMA, nullptr, nullptr, &message);
        if (rc == SQLITE_OK) return db;
        error = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
    } else {
        error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    }
    damaged = IsDamaged(rc);
    // A failed open normally still yields a handle that has to be closed; closing null does
    // nothing. The error text was copied above, while the handle was alive.
    sqlite3_close_v2(db);
    return nullptr;
}
}  // namespace

std::unique_ptr<EventStore> EventStore::Open(const std::filesystem::path& dataDir) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) throw std::runtime_error("event store: cannot create " + dataDir.string() + ": " + ec.message());
    auto file = dataDir / FILE_NAME;
    std::string error;
    bool damaged = false;
    sqlite3* db = TryOpenWritable(file, error, damaged);
    // Only damage leads to a new file. A store that is locked or may not be opened stays where it
    // is, and the error is thrown below.
    if (!db && damaged) {
        // What was recorded is kept for a look; the game goes on with a fresh store.
        std::filesystem::path kept;
        try {
            // TryOpenWritable has closed its connection by now, so nothing here still holds the
            // file while it is moved.
            kept = MoveDamagedFileAside(file);
        } catch (const std::filesystem::filesystem_error& e) {
            throw std::runtime_error("event store " + file.string() + " is damaged and cannot be moved aside: " + e.what());
        }
        Log::Error("event store " + file.string() + " is not a valid database (" + error + "); kept it as " +
                   kept.string() + " and started a fresh store");
        db = TryOpenWritable(file, error, damaged);
    }
    if (!db) throw std::runtime_error("event store " + file.string() + " cannot be opened: " + error);
    return std::unique_ptr<EventStore>(new EventStore(std::move(file), db, false));
}

namespace {

// Whether the connection can read the schema; leaves the connection open either way.
bool ReadsSchema(sqlite3* db) {
    sqlite3_stmt* probe = nullptr;
    // Since opening is lazy, this is the first real read of the file. The count yields one row
    // even for an empty database, so a missing row means a failure, not a lack of tables.
    const bool ok = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &probe, nullptr) == SQLITE_OK &&
                    sqlite3_step(probe) == SQLITE_ROW;
    sqlite3_finalize(probe);
    return ok;
}

// "file:" URI of a path, with the characters a URI gives a meaning escaped.
std::string FileUri(const std::filesystem::path& file, const char* query) {
    std::string uri = "file:";
    for (char c : file.string()) {
        // For example, /data/a#1.db becomes file:/data/a%231.db?immutable=1. Unescaped, the #
        // would end the path there.
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri + "?" + query;
}

}  // namespace

std::unique_ptr<EventStore> EventStore::OpenReadOnly(const std::filesystem::path& file, std::string* note) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return nullptr;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK)
        Fail(file, "cannot open for reading", db);
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
    // A file without the table (a fresh store whose schema is not committed yet, or another
    // database altogether) reads as empty only in the first case.
    if (ReadsSchema(db)) return std::unique_ptr<EventStore>(new EventStore(file, db, true));

    // A reader of a write-ahead-logged file needs a shared-memory file beside it; where the
    // directory takes no new file, the database file is read alone.
    const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    // In a writable directory the shared-memory file could have been made, so the failure has
    // another cause and reading the file alone would hide it.
    if (::access(dir.c_str(), W_OK) == 0) Fail(file, "not a readable event store", db);
    sqlite3_close_v2(db);
    db = nullptr;
    // immutable=1 promises SQLite that the file will not change, so it takes no locks and ignores
    // the write-ahead log. That is why calls still in the log are reported through the note.
    const std::string uri = FileUri(file, "immutable=1");
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_URI, nullptr) !=
            SQLITE_OK ||
        !ReadsSchema(db))
        Fail(file, "not a readable event store", db);
    const std::filesystem::path wal = file.string() + "-wal";
    // A missing log sets ec and an empty one has nothing left out, so neither produces a note.
    if (const auto walBytes = std::filesystem::file_size(wal, ec); !ec && walBytes > 0 && note)
        *note = "the data directory " + dir.string() + " is read-only: the calls still in " + wal.filename().string() +
                " (not yet checkpointed) are not shown";
    return std::unique_ptr<EventStore>(new EventStore(file, db, true));
}

std::vector<std::string> EventStore::Clients() const {
    std::lock_guard lock(mutex);
    std::vector<std::string> clients;
    sqlite3_stmt* statement = nullptr;
    // A failed prepare, as when the table does not exist, gives an empty list and no error.
    if (sqlite3_prepare_v2(db, "SELECT DISTINCT client FROM events ORDER BY client", -1, &statement, nullptr) == SQLITE_OK)
        while (sqlite3_step(statement) == SQLITE_ROW) clients.push_back(Text(statement, 0));
    sqlite3_finalize(statement);
    return clients;
}

EventStore::EventStore(std::filesystem::path f, sqlite3* d, bool ro) : file(std::move(f)), db(d), readOnly(ro) {
    // A read-only store keeps insert null. If preparing fails, Fail closes db and throws; the
    // destructor does not run for a half-built object, so the connection is closed just once.
    if (!readOnly &&
        sqlite3_prepare_v2(db,
                           "INSERT INTO events (time, seq, client, op, name, args, thread) VALUES (?,?,?,?,?,?,?)",
                           -1, &insert, nullptr) != SQLITE_OK)
        Fail(file, "cannot prepare the insert", db);
}

EventStore::~EventStore() {
    std::lock_guard lock(mutex);
    // Statements go before their connection; for a read-only store this is a null and does
    // nothing.
    sqlite3_finalize(insert);
    sqlite3_close_v2(db);
}

bool EventStore::Append(std::span<const EventRecord> batch, std::string* error) {
    if (batch.empty()) return true;
    std::lock_guard lock(mutex);
    auto failed = [&] {
        // The reason is read first, because a successful ROLLBACK would replace it.
        if (error) *error = sqlite3_errmsg(db);
        sqlite3_reset(insert);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    if (readOnly) {
        if (error) *error = "the store is open for reading only";
        return false;
    }
    // IMMEDIATE takes the write lock at once, so waiting for another writer happens here and not
    // midway through the batch. If it fails there is no transaction to roll back, hence the plain
    // return.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        if (error) *error = sqlite3_errmsg(db);
        return false;
    }
    for (const EventRecord& r : batch) {
        sqlite3_bind_double(insert, 1, r.Time);
        sqlite3_bind_int64(insert, 2, r.Seq);
        Bind(insert, 3, r.Client);
        Bind(insert, 4, r.Op);
        Bind(insert, 5, r.Name);
        Bind(insert, 6, r.Args);
        Bind(insert, 7, r.Thread);
        if (sqlite3_step(insert) != SQLITE_DONE) return failed();
        // The statement must be reset before it can run again. Its bindings survive the reset, so
        // the loop binds all seven values anew for each record.
        sqlite3_reset(insert);
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return failed();
    return true;
}

void EventStore::Checkpoint() {
    std::lock_guard lock(mutex);
    // PASSIVE does not wait for readers or writers: it copies what it can into the database file
    // and leaves the rest in the log for a later checkpoint.
    if (!readOnly) sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

void EventStore::Query(const EventFilter& filter, const std::function<bool(const EventRecord&)>& row) const {
    // Filters are bound parameters: a name given on the command line is never SQL.
    std::string sql = "SELECT time, seq, client, op, name, args, thread FROM events WHERE 1";
    // Fixed parameter numbers let each value be bound at the same index whichever filters are set.
    // With only Since, the query reads WHERE 1 AND time >= ?4, and the value goes to index 4.
    if (filter.Client) sql += " AND client = ?1";
    if (filter.Op) sql += " AND op = ?2";
    if (filter.Name) sql += " AND name = ?3";
    if (filter.Since) sql += " AND time >= ?4";
    // Seq orders calls within one process only, so id settles ties between rows from different
    // runs.
    sql += " ORDER BY time, seq, id";

    // Held while the callback runs, so the callback must not call back into this store.
    std::lock_guard lock(mutex);
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        std::string reason = sqlite3_errmsg(db);
        sqlite3_finalize(statement);
        // A store whose table was never created holds no events yet.
        if (reason.find("no such table") != std::string::npos) return;
        throw std::runtime_error("event store " + file.string() + ": " + reason);
    }
    if (filter.Client) Bind(statement, 1, *filter.Client);
    if (filter.Op) Bind(statement, 2, *filter.Op);
    if (filter.Name) Bind(statement, 3, *filter.Name);
    if (filter.Since) sqlite3_bind_double(statement, 4, *filter.Since);
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        EventRecord r;
        r.Time = sqlite3_column_double(statement, 0);
        r.Seq = sqlite3_column_int64(statement, 1);
        r.Client = Text(statement, 2);
        r.Op = Text(statement, 3);
        r.Name = Text(statement, 4);
        r.Args = Text(statement, 5);
        r.Thread = Text(statement, 6);
        if (!row(r)) break;
    }
    // A callback that stops early leaves rc at SQLITE_ROW, which counts as a normal end just like
    // SQLITE_DONE. The message is copied before finalizing.
    std::string reason = (rc == SQLITE_ROW || rc == SQLITE_DONE) ? std::string() : sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    if (!reason.empty()) throw std::runtime_error("event store " + file.string() + ": " + reason);
}

std::vector<EventRecord> EventStore::Query(const EventFilter& filter) const {
    std::vector<EventRecord> rows;
    // The other overload does the locking; returning true keeps it going to the last row.
    Query(filter, [&](const EventRecord& r) {
        rows.push_back(r);
        return true;
    });
    return rows;
}

}  // namespace host::clients
