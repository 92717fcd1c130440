#pragma once
// The services' log writer: a message is a list of texts, the first a tag, joined with " : "
// into one host log line. Messages are written only while logging is on (the stored testing
// flag or the remote verbose switch).

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/Component.h"

namespace KestrelvaneMediation {

class Print : public host::Component {
    HOST_COMPONENT(Print)
public:
    static constexpr const char* sdk = "SDK Initialization";
    static constexpr const char* adstatus = "Ads Status";
    static constexpr const char* adcall = "Ads Call";
    static constexpr const char* servercallback = "Ads Server CallBack";
    static constexpr const char* firebase = "FirebaseTag";
    static constexpr const char* error = "Error In";
    static constexpr const char* analytics = "Analytics Call";
    static constexpr const char* gdpr = "GDPRTAG";
    static constexpr const char* memory = "MemoryTAG";
    static constexpr const char* onpaid = "OnPaidCallbacks";

    // InTestingMode or SHOW_VERBOSE. Any thread (the revenue reports log from the ad networks').
    static bool IsEnabled();

    // Writes the elements as one line, whatever IsEnabled says: callers test it first.
    static void DisplayMessage(std::initializer_list<std::string_view> messages);
    static void DisplayMessage(const std::vector<std::string>& messages);
    static void Message(std::initializer_list<std::string_view> messages) { DisplayMessage(messages); }
    static void Message(const std::vector<std::string>& messages) { DisplayMessage(messages); }

    // The usual form: the message only while logging is on.
    static void Log(std::initializer_list<std::string_view> messages) {
        if (IsEnabled()) DisplayMessage(messages);
    }

    // "a : b : c"
    template <class Texts> static std::string Join(const Texts& messages) {
        std::string line;
        for (const auto& m : messages) {
            if (!line.empty()) line += " : ";
            line += m;
        }
        return line;
    }
};

}  // namespace KestrelvaneMediation
