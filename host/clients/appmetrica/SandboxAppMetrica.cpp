/*
 * Passes each call to the worker with a lambda that builds its arguments. The lambdas capture
 * copies, so they don't depend on the caller's objects when they run.
 */
#include "host/clients/appmetrica/SandboxAppMetrica.h"

namespace host::clients {

void SandboxAppMetrica::ReportEvent(const std::string& name, const std::string& json) {
    worker.Record("reportEvent", name, [name, json] { return AppMetricaCallArgs::ReportEvent(name, json); });
}

void SandboxAppMetrica::ReportAdRevenue(const AppMetricaAdRevenue& revenue) {
    worker.Record("reportAdRevenue", revenue.AdNetwork.value_or(""), [revenue] { return AppMetricaCallArgs::ReportAdRevenue(revenue); });
}

void SandboxAppMetrica::SendEventsBuffer() { worker.Record("sendEventsBuffer", {}, [] { return nlohmann::json::object(); }); }

}  // namespace host::clients
