/*
 * Turns each emitted record into one JSON line and hands it to whatever takes records: the file, a
 * ring of recent lines, an observer and a list in memory. The atomic flag active lets Emit return
 * without locking when nothing does, so the setters recompute it under the mutex. The frame loop
 * publishes its clock as atomics through SetClock, and Emit stamps those values on records from
 * whichever thread calls it.
 */
#include "host/core/Trace.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {
std::atomic<Trace*> currentTrace{nullptr};
}

Trace* Trace::Current() { return currentTrace.load(std::memory_order_acquire); }
void Trace::SetCurrent(Trace* trace) { currentTrace.store(trace, std::memory_order_release); }

Trace* Trace::Recording() {
    Trace* trace = Current();
    return trace && trace->Active() ? trace : nullptr;
}

Trace::~Trace() {
    Close();
    Trace* self = this;
    // Clears the global pointer only if it still names this trace, so a newer current trace stays
    // in place. A failed exchange overwrites its first argument, hence the local copy.
    currentTrace.compare_exchange_strong(self, nullptr);
}

bool Trace::Open(const std::filesystem::path& file, std::string* error) {
    std::lock_guard lock(mutex);
    out.close();
    out.open(file, std::ios::out | std::ios::trunc);
    if (!out) {
        if (error) *error = "cannot write the trace file " + file.string();
        return false;
    }
    outFile = file;
    active = true;
    return true;
}

bool Trace::Close(std::string* error) {
    std::lock_guard lock(mutex);
    bool written = true;
    if (out.is_open()) {
        out.flush();
        written = static_cast<bool>(out);  // a failed write leaves the stream failed for good
        out.close();
        written = written && !out.fail();
        if (!written && error) *error = "writing the trace file " + outFile.string() + " failed; it is incomplete";
    }
    // Closing the file need not silence the trace: an observer, the kept records or the recent
    // lines may still take records.
    active = Wanted();
    return written;
}

void Trace::SetKeepInMemory(bool value) {
    std::lock_guard lock(mutex);
    keep = value;
    active = Wanted();
}

void Trace::SetClock(std::int64_t f, double t, double rt) {
    // Written out once a frame rather than once a record: a crash loses at most a frame.
    if (unflushed.load(std::memory_order_relaxed)) {
        std::lock_guard lock(mutex);
        if (out.is_open()) out.flush();
        unflushed = false;
    }
    frame.store(f, std::memory_order_relaxed);
    gameTime.store(t, std::memory_order_relaxed);
    realTime.store(rt, std::memory_order_relaxed);
}

void Trace::Emit(std::string_view kind, nlohmann::json fields) {
    if (!active.load(std::memory_order_relaxed)) return;
    const std::int64_t f = frame.load(std::memory_order_relaxed);
    // Rounded to the microsecond: enough to read, and stable across platforms.
    const double t = std::round(gameTime.load(std::memory_order_relaxed) * 1e6) / 1e6;
    const double rt = std::round(realTime.load(std::memory_order_relaxed) * 1e6) / 1e6;
    // The envelope first, so every line reads f, t, rt, k and then the kind's own fields.
    std::string line;
    line.reserve(160);
    line += "{\"f\":";
    line += std::to_string(f);
    line += ",\"t\":";
    line += nlohmann::json(t).dump();
    line += ",\"rt\":";
    line += nlohmann::json(rt).dump();
    line += ",\"k\":";
    line += nlohmann::json(std::string(kind)).dump();
    // Invalid UTF-8 in a field is replaced, where the default handler would throw.
    if (fields.is_object() && !fields.empty()) {
        // One dump of the fields, spliced after the envelope (without its opening brace).
        const std::string rest = fields.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        line += ',';
        // The dump's closing brace also closes the envelope: for the fields {"n":2} this appends
        // "n":2} after the comma.
        line.append(rest, 1, std::string::npos);
    } else {
        line += '}';
    }
    std::lock_guard lock(mutex);
    // Tested under the lock, since another thread may have closed the file after active was read.
    if (out.is_open()) {
        out << line << '\n';
        unflushed = true;
    }
    // The test also keeps the modulo below from dividing by zero.
    if (!recent.empty()) {
        recent[recentNext].assign(line);
        recentNext = (recentNext + 1) % recent.size();
        recentUsed = std::min(recentUsed + 1, recent.size());
    }
    if (observer || keep) {
        fields["f"] = f;
        fields["t"] = t;
        fields["rt"] = rt;
        fields["k"] = std::string(kind);
        // Runs before the record is moved into the kept list. The mutex is held and not recursive,
        // so an observer must not call Emit or another locking method of this trace.
        if (observer) observer(fields);
        if (keep) kept.push_back(std::move(fields));
    }
}

std::vector<nlohmann::json> Trace::Records(std::string_view kind) const {
    std::lock_guard lock(mutex);
    if (kind.empty()) return kept;
    std::vector<nlohmann::json> out;
    for (auto& r : kept)
        if (r["k"] == kind) out.push_back(r);
    return out;
}

void Trace::ClearRecords() {
    std::lock_guard lock(mutex);
    kept.clear();
}

void Trace::SetObserver(Observer o) {
    std::lock_guard lock(mutex);
    observer = std::move(o);
    active = Wanted();
}

// Starts the ring afresh and drops the lines it held, so the two counters cannot point past a
// smaller ring.
void Trace::KeepRecent(std::size_t count) {
    std::lock_guard lock(mutex);
    recent.assign(count, std::string());
    recentNext = 0;
    recentUsed = 0;
    active = Wanted();
}

void Trace::CopyRecent(std::vector<std::string>& lines) const {
    std::lock_guard lock(mutex);
    lines.resize(recentUsed);
    // Until the ring is full the oldest line is at 0. With 3 slots and 4 records, recentNext is 1,
    // so the slots are read in the order 1, 2, 0.
    const std::size_t first = recentUsed < recent.size() ? 0 : recentNext;
    for (std::size_t i = 0; i < recentUsed; ++i) lines[i].assign(recent[(first + i) % recent.size()]);
}

}  // namespace host
