#pragma once
// The four analytics and attribution sandbox clients of a run with their shared event store,
// bound to Services while they live. Added to the host as a system so that pausing and quitting
// make everything recorded so far durable:
//
//     host.AddSystem<host::clients::SandboxAnalyticsClients>(dataDir, profile);

#include <filesystem>
#include <memory>

#include "host/clients/EventStore.h"
#include "host/clients/SandboxProfile.h"
#include "host/clients/adjust/SandboxAdjust.h"
#include "host/clients/appmetrica/SandboxAppMetrica.h"
#include "host/clients/firebase/SandboxFirebaseAnalytics.h"
#include "host/clients/gameanalytics/SandboxGameAnalytics.h"
#include "host/core/Host.h"

namespace host::clients {

class SandboxAnalyticsClients final : public host::System {
public:
    // Opens <dataDir>/events.db (throws std::runtime_error when it cannot) and binds the clients.
    SandboxAnalyticsClients(const std::filesystem::path& dataDir, const SandboxProfile& profile);
    // Writes what is queued and unbinds.
    ~SandboxAnalyticsClients() override;

    // Every call made before is in the store and synced to disk when this returns.
    void Flush();

    void OnPause(bool paused) override { Flush(); }
    void OnQuit() override { Flush(); }

    EventStore& Store() { return *store; }
    SandboxFirebaseAnalytics& Firebase() { return *firebase; }
    SandboxGameAnalytics& GameAnalytics() { return *gameAnalytics; }
    SandboxAppMetrica& AppMetrica() { return *appMetrica; }
    SandboxAdjust& Adjust() { return *adjust; }

private:
    std::unique_ptr<EventStore> store;  // outlives the clients' workers
    std::unique_ptr<SandboxFirebaseAnalytics> firebase;
    std::unique_ptr<SandboxGameAnalytics> gameAnalytics;
    std::unique_ptr<SandboxAppMetrica> appMetrica;
    std::unique_ptr<SandboxAdjust> adjust;
};

}  // namespace host::clients
