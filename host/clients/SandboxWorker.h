#pragma once
// The worker thread behind one sandbox client. Calls arrive from any thread (the revenue
// reports come from the ad networks' threads): each is traced on the calling thread, so the
// trace keeps the program's order, and queued for the worker, which writes the queue to the
// event store in one transaction per wake-up. A thread's calls keep their order. Work the
// client does later (answering a purchase verification) is posted to the same queue and runs
// on the worker after the calls before it were written.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "host/clients/EventStore.h"

namespace host::clients {

class SandboxWorker {
public:
    // `client` is the service's name in the trace and the store ("firebase", ...); `traceKind`
    // the kind of its trace records: {client, op, args}, except `ads` records, which carry op
    // and the call's fields side by side ({op, network, format, unit, ...}).
    SandboxWorker(std::string client, EventStore& store, std::string traceKind = "analytics");
    // Writes what is still queued, then stops the thread.
    ~SandboxWorker();
    SandboxWorker(const SandboxWorker&) = delete;
    SandboxWorker& operator=(const SandboxWorker&) = delete;

    // One call: a trace record of the worker's kind now, a store row soon. `name` is the event's
    // own name for `lancer events --name`, empty when the operation has none. `makeArgs` gives
    // the call's arguments as JSON; it runs on the caller's thread only when a trace is written,
    // otherwise on the worker, so that a caller on an ad network's thread returns quickly.
    void Record(std::string_view op, std::string name, std::function<nlohmann::json()> makeArgs);
    // One call or answer of a client that traces in its own kind (the ad networks' `ads`
    // records): a store row only.
    void Store(std::string_view op, std::string name, nlohmann::json args);
    // Runs `task` on the worker thread once everything recorded before it is written.
    void Post(std::function<void()> task);
    // Returns once everything recorded or posted before the call was handled: written (or kept
    // for another attempt when the store refused it, see Pending), tasks run.
    void Flush();

    const std::string& Client() const { return client; }
    // Rows the store refused and that are kept for the next attempt.
    std::size_t Pending() const;

private:
    struct Item {
        EventRecord record;
        std::function<nlohmann::json()> makeArgs;  // set when the arguments are still to be built
        std::function<void()> task;
    };
    // A store row for a call made now on this thread.
    Item Stamped(std::string_view op, std::string name) const;
    void Push(Item item);
    void Run();
    bool WriteRecords(std::vector<EventRecord>& rows);

    std::string client;
    std::string traceKind;
    EventStore& store;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable progress;
    std::vector<Item> queue;
    std::uint64_t queued = 0;    // items handed in
    std::uint64_t finished = 0;  // items written or run
    bool stopping = false;
    bool workerIdle = false;     // waiting for work: the next call must wake it
    std::size_t retained = 0;
    std::thread thread;
};

// The process-wide order of calls, shared by every client's rows.
std::int64_t NextCallSequence();

}  // namespace host::clients
