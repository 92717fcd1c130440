#include "host/clients/SandboxAnalyticsClients.h"

#include "host/clients/Services.h"

namespace host::clients {

SandboxAnalyticsClients::SandboxAnalyticsClients(const std::filesystem::path& dataDir, const SandboxProfile& profile)
    : store(EventStore::Open(dataDir)),
      firebase(std::make_unique<SandboxFirebaseAnalytics>(*store)),
      gameAnalytics(std::make_unique<SandboxGameAnalytics>(*store, profile.GameAnalytics)),
      appMetrica(std::make_unique<SandboxAppMetrica>(*store)),
      adjust(std::make_unique<SandboxAdjust>(*store, profile.AdjustVerification, SandboxTimeline::Current(),
                                             profile.AdjustVerificationDelay)) {
    Services::Bind(static_cast<FirebaseAnalyticsClient*>(firebase.get()));
    Services::Bind(static_cast<GameAnalyticsClient*>(gameAnalytics.get()));
    Services::Bind(static_cast<AppMetricaClient*>(appMetrica.get()));
    Services::Bind(static_cast<AdjustClient*>(adjust.get()));
}

SandboxAnalyticsClients::~SandboxAnalyticsClients() {
    Services::Unbind(static_cast<FirebaseAnalyticsClient*>(firebase.get()));
    Services::Unbind(static_cast<GameAnalyticsClient*>(gameAnalytics.get()));
    Services::Unbind(static_cast<AppMetricaClient*>(appMetrica.get()));
    Services::Unbind(static_cast<AdjustClient*>(adjust.get()));
    // The workers write their queues as they stop; the store closes after them.
    adjust.reset();
    appMetrica.reset();
    gameAnalytics.reset();
    firebase.reset();
    store->Checkpoint();
}

void SandboxAnalyticsClients::Flush() {
    firebase->Worker().Flush();
    gameAnalytics->Worker().Flush();
    appMetrica->Worker().Flush();
    adjust->Worker().Flush();
    store->Checkpoint();
}

}  // namespace host::clients
