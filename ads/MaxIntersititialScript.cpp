/*
 * Plugs the interstitial into the shared full-screen cycle: Show hands its placement and log line
 * to ShowReady, and Revenue names the report that carries the placement.
 */
#include "ads/MaxIntersititialScript.h"

#include "analytics/AnalyticsManager.h"
#include "host/core/ComponentRegistry.h"
#include "services/Print.h"

namespace KestrelvaneMediation {

HOST_REGISTER_COMPONENT(MaxIntersititialScript);

void MaxIntersititialScript::Fields(host::FieldVisitor& v) {
    v("ADID", ADID);
    v("IsUsing", IsUsing);
    v("adName", adName);
    v("placement", placement);
    v("interstitialRetryAttempt", interstitialRetryAttempt);
    v("callbackreceived", callbackreceived);
}

// ShowReady's answer is dropped: with no ad ready nothing is shown and the caller is not told.
void MaxIntersititialScript::Show(const std::string& _placement) { ShowReady(_placement, {Print::adcall, adName, "True"}); }

MaxIntersititialScript::RevenueRoute MaxIntersititialScript::Revenue() const {
    return [](const host::clients::MaxAdInfo& adInfo, const std::string& placement) {
        AnalyticsManager::InterstitialMaxEvent(adInfo, placement);
    };
}

}  // namespace KestrelvaneMediation
