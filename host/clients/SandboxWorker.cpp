#include "host/clients/SandboxWorker.h"

#include <chrono>

#include "host/clients/ThreadName.h"
#include "host/core/Log.h"
#include "host/core/Trace.h"

namespace host::clients {

namespace {
std::atomic<std::int64_t> callSequence{0};

double Now() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

std::int64_t NextCallSequence() { return callSequence.fetch_add(1, std::memory_order_relaxed) + 1; }

SandboxWorker::SandboxWorker(std::string c, EventStore& s, std::string kind)
    : client(std::move(c)), traceKind(std::move(kind)), store(s) {
    thread = std::thread([this] {
        SetThreadName(client + "-worker");
        Run();
    });
}

SandboxWorker::~SandboxWorker() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_one();
    thread.join();
}

SandboxWorker::Item SandboxWorker::Stamped(std::string_view op, std::string name) const {
    Item item;
    item.record.Time = Now();
    item.record.Seq = NextCallSequence();
    item.record.Client = client;
    item.record.Op = std::string(op);
    item.record.Name = std::move(name);
    item.record.Thread = ThreadName();
    return item;
}

void SandboxWorker::Record(std::string_view op, std::string name, std::function<nlohmann::json()> makeArgs) {
    Item item = Stamped(op, std::move(name));
    if (auto* trace = host::Trace::Recording()) {
        nlohmann::json args = makeArgs();
        item.record.Args = args.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        if (traceKind == "ads") {
            // Both ad networks' records read alike: op and the call's own fields side by side.
            args["op"] = op;
            trace->Emit(traceKind, std::move(args));
        } else {
            trace->Emit(traceKind, {{"client", client}, {"op", op}, {"args", std::move(args)}});
        }
    } else {
        item.makeArgs = std::move(makeArgs);
    }
    Push(std::move(item));
}

void SandboxWorker::Store(std::string_view op, std::string name, nlohmann::json args) {
    Item item = Stamped(op, std::move(name));
    item.record.Args = args.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    Push(std::move(item));
}

void SandboxWorker::Post(std::function<void()> task) {
    Item item;
    item.task = std::move(task);
    Push(std::move(item));
}

void SandboxWorker::Push(Item item) {
    bool idle;
    {
        std::lock_guard lock(mutex);
        queue.push_back(std::move(item));
        ++queued;
        idle = workerIdle;
        workerIdle = false;  // one wake-up is enough for everything queued until it runs
    }
    // Waking the worker is a system call; a busy worker finds the queue on its own.
    if (idle) wake.notify_one();
}

void SandboxWorker::Flush() {
    std::unique_lock lock(mutex);
    std::uint64_t target = queued;
    progress.wait(lock, [&] { return finished >= target || (stopping && queue.empty()); });
}

std::size_t SandboxWorker::Pending() const {
    std::lock_guard lock(mutex);
    return retained;
}

bool SandboxWorker::WriteRecords(std::vector<EventRecord>& rows) {
    if (rows.empty()) return true;
    std::string error;
    if (store.Append(rows, &error)) {
        rows.clear();
        return true;
    }
    host::Log::Error("event store: " + std::to_string(rows.size()) + " " + client +
                     " calls not written yet (" + error + "); retrying");
    return false;
}

void SandboxWorker::Run() {
    std::vector<Item> batch;
    std::vector<EventRecord> rows;  // written, or kept for the next attempt when refused
    for (;;) {
        {
            std::unique_lock lock(mutex);
            if (rows.empty()) {
                workerIdle = queue.empty();
                wake.wait(lock, [&] { return stopping || !queue.empty(); });
                workerIdle = false;
            }
            else  // a refused batch is tried again shortly, with whatever came since
                wake.wait_for(lock, std::chrono::milliseconds(200), [&] { return stopping; });
            if (queue.empty() && rows.empty() && stopping) break;
            batch.swap(queue);
        }
        std::uint64_t done = 0;
        bool ok = true;
        for (Item& item : batch) {
            if (item.task) {
                // Calls recorded before the task are in the store before it runs.
                ok = WriteRecords(rows) && ok;
                try {
                    item.task();
                } catch (const std::exception& e) {
                    // A throwing callback must not take the client's thread (and the process) down.
                    host::Log::Error(client + " callback failed: " + e.what());
                } catch (...) {
                    host::Log::Error(client + " callback failed");
                }
            } else {
                if (item.makeArgs)
                    item.record.Args = item.makeArgs().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
                rows.push_back(std::move(item.record));
            }
            ++done;
        }
        batch.clear();
        ok = WriteRecords(rows) && ok;
        {
            std::lock_guard lock(mutex);
            finished += done;
            retained = rows.size();
            if (stopping && !ok) {
                // Shutting down with a store that refuses: say what is lost rather than spin.
                host::Log::Error("event store: " + std::to_string(rows.size()) + " " + client +
                                 " calls lost at shut-down");
                rows.clear();
                retained = 0;
            }
        }
        progress.notify_all();
    }
    progress.notify_all();
}

}  // namespace host::clients
