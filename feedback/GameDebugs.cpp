/*
 * Log, Warning and Error differ only in the level they hand to Write, where both conditions are
 * tested together.
 */
#include "feedback/GameDebugs.h"

#include "host/core/Host.h"
#include "host/core/Log.h"

namespace lancer {

// The switch is class-wide, so without this reset a run that turned it on would leave it on for
// the next.
HOST_RESET_AT_RUN_END([] { GameDebugs::CanShowDebugs = false; });

namespace {
void Write(host::LogLevel level, std::string_view log, bool CanShowOutsideEditor) {
    if (GameDebugs::CanShowDebugs && CanShowOutsideEditor) host::Log::Write(level, log);
}
}  // namespace

void GameDebugs::Log(std::string_view log, bool CanShowOutsideEditor) { Write(host::LogLevel::Info, log, CanShowOutsideEditor); }
void GameDebugs::Warning(std::string_view log, bool CanShowOutsideEditor) {
    Write(host::LogLevel::Warning, log, CanShowOutsideEditor);
}
void GameDebugs::Error(std::string_view log, bool CanShowOutsideEditor) {
    Write(host::LogLevel::Error, log, CanShowOutsideEditor);
}

}  // namespace lancer
