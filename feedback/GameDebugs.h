#pragma once
// The game's own log helper: a line reaches the host's log only while the class-wide switch is
// on and the caller allows it outside the editor. Nothing turns the switch on in a shipped run.

#include <string_view>

namespace lancer {

class GameDebugs {
public:
    static inline bool CanShowDebugs = false;

    static void Log(std::string_view log, bool CanShowOutsideEditor);
    static void Warning(std::string_view log, bool CanShowOutsideEditor);
    static void Error(std::string_view log, bool CanShowOutsideEditor);
};

}  // namespace lancer
