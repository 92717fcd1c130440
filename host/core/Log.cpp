/*
 * Sends each line, while the log is on, to the recording trace, to standard error and to an
 * optional sink. The switches are atomics read without a lock, while one mutex covers both the
 * echo output and the sink.
 */
#include "host/core/Log.h"

#include <atomic>
#include <iostream>
#include <mutex>

#include "host/core/Host.h"
#include "host/core/Trace.h"

namespace host {

namespace {
std::atomic<bool> enabled{true};
std::atomic<bool> echo{true};
std::atomic<int> echoLevel{static_cast<int>(LogLevel::Info)};
std::mutex sinkMutex;  // lines may come from service threads
Log::Sink sink;
}  // namespace

// The switch is class-wide state: each run starts with the log on, whatever the last one did.
HOST_RESET_AT_RUN_END([] { enabled.store(true); });

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
    if (!enabled.load(std::memory_order_relaxed)) return;
    if (auto* trace = Trace::Recording())
        trace->Emit("log", {{"level", LogLevelName(level)}, {"text", std::string(text)}});
    // Levels compare by enum order: with the echo level at Warning (1), Info (0) is not echoed but
    // still reaches the trace and the sink.
    if (echo.load(std::memory_order_relaxed) && static_cast<int>(level) >= echoLevel.load(std::memory_order_relaxed)) {
        std::lock_guard lock(sinkMutex);
        std::cerr << '[' << LogLevelName(level) << "] " << text << '\n';
    }
    // The echo's lock has ended with its block, as this mutex cannot be taken twice by one thread.
    // The sink runs under it, so a sink must not write to the log or call SetSink.
    std::lock_guard lock(sinkMutex);
    if (sink) sink(level, text);
}

void Log::SetEnabled(bool value) { enabled.store(value); }
bool Log::Enabled() { return enabled.load(); }
void Log::SetEchoLevel(LogLevel level) { echoLevel.store(static_cast<int>(level)); }
void Log::SetEchoEnabled(bool value) { echo.store(value); }
void Log::SetSink(Sink s) {
    std::lock_guard lock(sinkMutex);
    sink = std::move(s);
}

}  // namespace host
