/*
 * Turns each GameAnalytics call into one worker record made of a call name, a label, which may be
 * empty, and a function that builds the JSON arguments. The functions copy the caller's arguments,
 * so references passed in need not outlive the call; Initialize has no arguments and reports the
 * object's settings.
 */
#include "host/clients/gameanalytics/SandboxGameAnalytics.h"

namespace host::clients {

void SandboxGameAnalytics::SetLogging(bool infoLogBuild, bool infoLogEditor, bool verboseLogBuild) {
    worker.Record("setLogging", {}, [=] {
        return nlohmann::json{{"infoLogBuild", infoLogBuild}, {"infoLogEditor", infoLogEditor}, {"verboseLogBuild", verboseLogBuild}};
    });
}

// Captures this and not a copy of the settings, so the object must still exist whenever this
// function runs.
void SandboxGameAnalytics::Initialize() { worker.Record("initialize", {}, [this] { return GameAnalyticsCallArgs::Initialize(settings); }); }

void SandboxGameAnalytics::NewDesignEvent(const std::string& eventName) {
    worker.Record("design", eventName, [eventName] { return GameAnalyticsCallArgs::Design(eventName); });
}

void SandboxGameAnalytics::NewProgressionEvent(GAProgressionStatus status, const std::string& progression) {
    worker.Record("progression", progression, [status, progression] { return GameAnalyticsCallArgs::Progression(status, progression); });
}

void SandboxGameAnalytics::NewAdEvent(GAAdAction action, GAAdType type, const std::string& adSdkName,
                                      const std::string& adPlacement) {
    worker.Record("ad", adPlacement, [=] { return GameAnalyticsCallArgs::Ad(action, type, adSdkName, adPlacement); });
}

void SandboxGameAnalytics::NewErrorEvent(GAErrorSeverity severity, const std::string& message) {
    // Labelled by severity, not by message, so errors of one severity share a label while the text
    // stays in the arguments.
    worker.Record("error", GAErrorSeverityName(severity), [severity, message] { return GameAnalyticsCallArgs::Error(severity, message); });
}

void SandboxGameAnalytics::NewBusinessEventGooglePlay(const GABusinessEvent& event) {
    worker.Record("business", event.ItemId, [event] { return GameAnalyticsCallArgs::Business(event); });
}

void SandboxGameAnalytics::SubscribeMaxImpressions() {
    worker.Record("subscribeMaxImpressions", {}, [] { return nlohmann::json::object(); });
}

}  // namespace host::clients
