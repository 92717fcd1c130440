#include "host/clients/gameanalytics/SandboxGameAnalytics.h"

namespace host::clients {

void SandboxGameAnalytics::Initialize() { worker.Record("initialize", {}, GameAnalyticsCallArgs::Initialize(settings)); }

void SandboxGameAnalytics::NewDesignEvent(const std::string& eventName) {
    worker.Record("design", eventName, GameAnalyticsCallArgs::Design(eventName));
}

void SandboxGameAnalytics::NewProgressionEvent(GAProgressionStatus status, const std::string& progression) {
    worker.Record("progression", progression, GameAnalyticsCallArgs::Progression(status, progression));
}

void SandboxGameAnalytics::NewAdEvent(GAAdAction action, GAAdType type, const std::string& adSdkName,
                                      const std::string& adPlacement) {
    worker.Record("ad", adPlacement, GameAnalyticsCallArgs::Ad(action, type, adSdkName, adPlacement));
}

void SandboxGameAnalytics::NewErrorEvent(GAErrorSeverity severity, const std::string& message) {
    worker.Record("error", GAErrorSeverityName(severity), GameAnalyticsCallArgs::Error(severity, message));
}

void SandboxGameAnalytics::NewBusinessEventGooglePlay(const GABusinessEvent& event) {
    worker.Record("business", event.ItemId, GameAnalyticsCallArgs::Business(event));
}

void SandboxGameAnalytics::SubscribeMaxImpressions() {
    worker.Record("subscribeMaxImpressions", {}, nlohmann::json::object());
}

}  // namespace host::clients
