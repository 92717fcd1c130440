#pragma once
// The host log: levelled lines with one global on/off switch. Every line that is written also
// becomes a `log` trace record.

#include <functional>
#include <string>
#include <string_view>

namespace host {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // The global switch: while off, no line of the application reaches the log.
    static void SetEnabled(bool enabled);
    static bool Enabled();

    // Lines at or above this level are echoed to standard error (the trace gets them all).
    static void SetEchoLevel(LogLevel level);
    static void SetEchoEnabled(bool echo);

    // Tests may capture lines; the sink sees every line written while the log is on.
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static void SetSink(Sink sink);
};

}  // namespace host
