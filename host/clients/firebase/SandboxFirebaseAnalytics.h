#pragma once
// The local stand-in for Firebase Analytics: records every call (trace and event store).

#include "host/clients/SandboxWorker.h"
#include "host/clients/firebase/FirebaseAnalyticsClient.h"

namespace host::clients {

class SandboxFirebaseAnalytics final : public FirebaseAnalyticsClient {
public:
    explicit SandboxFirebaseAnalytics(EventStore& store) : worker(CLIENT, store) {}

    void LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters) override;
    void SetConsent(const FirebaseConsent& consent) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;

    SandboxWorker& Worker() { return worker; }

private:
    SandboxWorker worker;
};

}  // namespace host::clients
