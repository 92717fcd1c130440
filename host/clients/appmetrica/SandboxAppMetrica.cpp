#include "host/clients/appmetrica/SandboxAppMetrica.h"

namespace host::clients {

void SandboxAppMetrica::ReportEvent(const std::string& name, const std::string& json) {
    worker.Record("reportEvent", name, AppMetricaCallArgs::ReportEvent(name, json));
}

void SandboxAppMetrica::ReportAdRevenue(const AppMetricaAdRevenue& revenue) {
    worker.Record("reportAdRevenue", revenue.AdNetwork.value_or(""), AppMetricaCallArgs::ReportAdRevenue(revenue));
}

void SandboxAppMetrica::SendEventsBuffer() { worker.Record("sendEventsBuffer", {}, nlohmann::json::object()); }

}  // namespace host::clients
