#pragma once
// The local stand-in for AppMetrica: records every call (trace and event store).

#include "host/clients/SandboxWorker.h"
#include "host/clients/appmetrica/AppMetricaClient.h"

namespace host::clients {

class SandboxAppMetrica final : public AppMetricaClient {
public:
    explicit SandboxAppMetrica(EventStore& store) : worker(CLIENT, store) {}

    void ReportEvent(const std::string& name, const std::string& json) override;
    void ReportAdRevenue(const AppMetricaAdRevenue& revenue) override;
    void SendEventsBuffer() override;

    SandboxWorker& Worker() { return worker; }

private:
    SandboxWorker worker;
};

}  // namespace host::clients
