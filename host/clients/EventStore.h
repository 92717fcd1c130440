#pragma once
// The event store: <dataDir>/events.db, one SQLite row per call an analytics or attribution
// sandbox client received. The game writes it (the clients' workers, in batches) while
// `lancer events` may read it from another process: the file is in WAL mode, writers and
// readers wait for each other's locks instead of failing.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace host::clients {

struct EventRecord {
    double Time = 0;          // seconds since the Unix epoch (UTC) at the call
    std::int64_t Seq = 0;     // order of the call in its process (ties of Time)
    std::string Client;       // "firebase", "gameanalytics", "appmetrica", "adjust"
    std::string Op;           // "logEvent", "reportAdRevenue", ...
    std::string Name;         // the event's own name where the operation has one, else empty
    std::string Args;         // the call's arguments as a JSON object, secrets masked
    std::string Thread;       // the calling thread's name
};

// Every field that is set narrows the selection; texts match exactly.
struct EventFilter {
    std::optional<std::string> Client;
    std::optional<std::string> Op;
    std::optional<std::string> Name;
    std::optional<double> Since;  // Time >= Since
};

class EventStore {
public:
    static constexpr const char* FILE_NAME = "events.db";

    // Opens (creating the directory and the file as needed) for writing. Throws
    // std::runtime_error naming the file and SQLite's reason when it cannot.
    static std::unique_ptr<EventStore> Open(const std::filesystem::path& dataDir);
    // Opens an existing store for reading only; null when the file does not exist (nothing was
    // recorded yet). Throws std::runtime_error when the file is there but cannot be read. In a
    // directory this process cannot write (where SQLite cannot make its shared-memory file) the
    // store is read as it is on disk; *note then says so, naming what may be missing.
    static std::unique_ptr<EventStore> OpenReadOnly(const std::filesystem::path& file, std::string* note = nullptr);

    EventStore(const EventStore&) = delete;
    EventStore& operator=(const EventStore&) = delete;
    ~EventStore();

    // Writes a batch in one transaction; any thread. Returns false (with SQLite's reason in
    // *error) when the database refused it; then nothing of the batch was written.
    bool Append(std::span<const EventRecord> batch, std::string* error = nullptr);
    // Makes everything appended so far durable (the WAL is synced into the database file).
    void Checkpoint();

    // Rows in call order (time, then sequence), filtered. Calls `row` for each; stops early when
    // it returns false.
    void Query(const EventFilter& filter, const std::function<bool(const EventRecord&)>& row) const;
    std::vector<EventRecord> Query(const EventFilter& filter) const;
    // The clients that have rows, in name order.
    std::vector<std::string> Clients() const;

    const std::filesystem::path& File() const { return file; }

private:
    EventStore(std::filesystem::path file, sqlite3* db, bool readOnly);

    std::filesystem::path file;
    sqlite3* db;
    bool readOnly;
    mutable std::mutex mutex;  // one connection, shared by the clients' workers
    sqlite3_stmt* insert = nullptr;
};

}  // namespace host::clients
