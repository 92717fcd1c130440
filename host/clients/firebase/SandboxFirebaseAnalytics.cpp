/*
 * Turns each analytics call into one worker record: a call name, a label (the event's name for
 * LogEvent, otherwise empty) and a function that builds the arguments from copies, so the caller's
 * references need not outlive the call.
 */
#include "host/clients/firebase/SandboxFirebaseAnalytics.h"

namespace host::clients {

void SandboxFirebaseAnalytics::LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters) {
    worker.Record("logEvent", name, [name, parameters] { return FirebaseCallArgs::LogEvent(name, parameters); });
}

void SandboxFirebaseAnalytics::SetConsent(const FirebaseConsent& consent) {
    worker.Record("setConsent", {}, [consent] { return FirebaseCallArgs::SetConsent(consent); });
}

void SandboxFirebaseAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    worker.Record("setAnalyticsCollectionEnabled", {}, [enabled] { return FirebaseCallArgs::SetAnalyticsCollectionEnabled(enabled); });
}

}  // namespace host::clients
