#pragma once
// The trace: one JSON line per observable effect, so a person, a test or a script can see
// what a run did without reading the code. Every record carries the same envelope:
// f (frame), t (game time), rt (unscaled clock; virtual in headless runs), k (kind).

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class Trace {
public:
    Trace() = default;
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;
    ~Trace();

    // Starts writing to a file (truncated). Returns false with a reason when it cannot be opened.
    bool Open(const std::filesystem::path& file, std::string* error = nullptr);
    // Writes out what is pending and closes the file. False, with a reason, when any write to it
    // failed (a full disk): the file then lacks records.
    bool Close(std::string* error = nullptr);

    // Keeps every record in memory as well; tests read them back with Records().
    void SetKeepInMemory(bool keep);

    // Any thread may emit (the service clients report from their own threads); the envelope
    // is read from the clock that the frame loop publishes.
    void Emit(std::string_view kind, nlohmann::json fields = nlohmann::json::object());

    // The frame loop publishes its clock here once a frame (and writes out what is pending).
    void SetClock(std::int64_t frame, double gameTime, double realTime);

    // The trace of the current run, for code that has no host at hand (log, service clients).
    static Trace* Current();
    static void SetCurrent(Trace* trace);
    // The current trace while anything takes its records, else null. Build a record's fields
    // behind it, so that a run writing no trace spends nothing on them.
    static Trace* Recording();

    // Whether anything takes records (a file, the kept records or an observer).
    bool Active() const { return active.load(std::memory_order_relaxed); }

    // Records kept in memory (only with SetKeepInMemory(true)), optionally of one kind.
    std::vector<nlohmann::json> Records(std::string_view kind = {}) const;
    void ClearRecords();

    // Live observers, called under the trace's own lock; keep them short.
    using Observer = std::function<void(const nlohmann::json&)>;
    void SetObserver(Observer observer);

    // Keeps the last `count` records as their JSON lines, for a person watching the run (the
    // debug overlay); 0 keeps none. Keeping them makes the trace active.
    void KeepRecent(std::size_t count);
    // The kept lines, oldest first, copied into `out`: its strings keep their buffers, so a
    // frame that reads them each time allocates nothing once they are as long as they get.
    void CopyRecent(std::vector<std::string>& out) const;

private:
    // Whether anything takes records; under the lock.
    bool Wanted() const { return keep || out.is_open() || static_cast<bool>(observer) || !recent.empty(); }

    mutable std::mutex mutex;  // guards the file and the kept records (host infrastructure)
    std::ofstream out;
    std::filesystem::path outFile;
    bool keep = false;
    std::vector<nlohmann::json> kept;
    Observer observer;
    std::vector<std::string> recent;  // a ring: the oldest line sits at recentNext once it is full
    std::size_t recentNext = 0;
    std::size_t recentUsed = 0;
    std::atomic<bool> active{false};
    std::atomic<bool> unflushed{false};
    std::atomic<std::int64_t> frame{0};
    std::atomic<double> gameTime{0};
    std::atomic<double> realTime{0};
};

}  // namespace host
