/*
 * Puts a SandboxWorker behind the GameAnalytics interface and keeps the settings that Initialize
 * reports and Settings returns.
 */
#pragma once
// The local stand-in for GameAnalytics: records every call; its settings come from the sandbox
// profile.

#include "host/clients/SandboxWorker.h"
#include "host/clients/gameanalytics/GameAnalyticsClient.h"

namespace host::clients {

class SandboxGameAnalytics final : public GameAnalyticsClient {
public:
    // In the initialiser, the settings being moved is the parameter; the constructor must not read
    // that parameter afterwards.
    SandboxGameAnalytics(EventStore& store, GameAnalyticsSettings settings)
        : settings(std::move(settings)), worker(CLIENT, store) {}

    void Initialize() override;
    void NewDesignEvent(const std::string& eventName) override;
    void NewProgressionEvent(GAProgressionStatus status, const std::string& progression) override;
    void NewAdEvent(GAAdAction action, GAAdType type, const std::string& adSdkName,
                    const std::string& adPlacement) override;
    void NewErrorEvent(GAErrorSeverity severity, const std::string& message) override;
    void NewBusinessEventGooglePlay(const GABusinessEvent& event) override;
    void SubscribeMaxImpressions() override;
    void SetLogging(bool infoLogBuild, bool infoLogEditor, bool verboseLogBuild) override;
    // The reference is valid as long as this object lives.
    const GameAnalyticsSettings& Settings() const override { return settings; }

    SandboxWorker& Worker() { return worker; }

private:
    const GameAnalyticsSettings settings;
    // Declared after settings and so destroyed before it: the function recorded by Initialize
    // reads settings through this.
    SandboxWorker worker;
};

}  // namespace host::clients
