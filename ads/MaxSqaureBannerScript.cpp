/*
 * Completes the shared banner adapter for the square format with its visited fields and the route
 * of its paid impressions to MrecMaxEvent.
 */
#include "ads/MaxSqaureBannerScript.h"

#include "analytics/AnalyticsManager.h"
#include "host/core/ComponentRegistry.h"
#include "host/core/Host.h"

namespace KestrelvaneMediation {

HOST_REGISTER_COMPONENT(MaxSqaureBannerScript);
// The flag is static and outlives the component; left set, it would mark the banner as showing in
// the next run.
HOST_RESET_AT_RUN_END([] { MaxSqaureBannerScript::SqaureBannerIsShowing = false; });

void MaxSqaureBannerScript::Fields(host::FieldVisitor& v) {
    v("ADID", ADID);
    v("IsUsing", IsUsing);
    v("adName", adName);
    v("isloaded", isloaded);
    v("callbackreceived", callbackreceived);
}

MaxSqaureBannerScript::RevenueRoute MaxSqaureBannerScript::Revenue() const {
    return [](const host::clients::MaxAdInfo& adInfo) { AnalyticsManager::MrecMaxEvent(adInfo); };
}

}  // namespace KestrelvaneMediation
