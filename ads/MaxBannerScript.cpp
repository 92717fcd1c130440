/*
 * Supplies what the shared banner code leaves open for the simple banner: the sizing step that
 * Load runs right after creating the unit, and the route for its revenue reports.
 */
#include "ads/MaxBannerScript.h"

#include "analytics/AnalyticsManager.h"
#include "host/clients/Services.h"
#include "host/core/ComponentRegistry.h"
#include "host/core/Host.h"

namespace KestrelvaneMediation {

HOST_REGISTER_COMPONENT(MaxBannerScript);
// The flag is static and outlives the component; left true at the end of a run, it would make Show
// return early in the next one until something hid the banner.
HOST_RESET_AT_RUN_END([] { MaxBannerScript::SimpleBannerIsShowing = false; });

void MaxBannerScript::Fields(host::FieldVisitor& v) {
    v("ADID", ADID);
    v("IsUsing", IsUsing);
    v("adName", adName);
    v("_bannersize", _bannersize);
    v("isloaded", isloaded);
    v("callbackreceived", callbackreceived);
}

void MaxBannerScript::SizeUnit() {
    auto& client = host::clients::Services::Max();
    if (_bannersize == BannerSize::Simple_320x50) client.SetBannerWidth(ADID, 320);
    // The adaptive size is asked for by turning the network's adaptive banners off, as the
    // shipped game does.
    else if (_bannersize == BannerSize::Adaptive) client.SetBannerExtraParameter(ADID, "adaptive_banner", "false");
}

MaxBannerScript::RevenueRoute MaxBannerScript::Revenue() const {
    return [](const host::clients::MaxAdInfo& adInfo) { AnalyticsManager::BannerMaxEvent(adInfo); };
}

}  // namespace KestrelvaneMediation
