/*
 * Forwards a screen's enable and disable events to CustomAdsScript::ShowBanner, with a banner type
 * and two positions set separately for each event. OnEnable and OnDisable test their check flags
 * first, while CallOnEnable and CallOnDisable, also offered as named operations, skip the flags.
 */
#include "feedback/BannerHelperScript.h"

#include "host/core/ComponentRegistry.h"
#include "services/CustomAdsScript.h"

namespace lancer {

using KestrelvaneMediation::CustomAdsScript;

HOST_REGISTER_COMPONENT(BannerHelperScript);

void BannerHelperScript::Fields(host::FieldVisitor& v) {
    v("OnEnableBannerType", OnEnableBannerType);
    v("OnEnablebannerPosition", OnEnablebannerPosition);
    v("OnEnableSquarebannerPosition", OnEnableSquarebannerPosition);
    v("OnEnableCheck", OnEnableCheck);
    v("OnDisableBannerType", OnDisableBannerType);
    v("OnDisablebannerPosition", OnDisablebannerPosition);
    v("OnDisableSquarebannerPosition", OnDisableSquarebannerPosition);
    v("OnDisableCheck", OnDisableCheck);
}

void BannerHelperScript::Operations(host::OperationVisitor& v) {
    v("CallOnEnable", [this] { CallOnEnable(); });
    v("CallOnDisable", [this] { CallOnDisable(); });
}

void BannerHelperScript::OnEnable() {
    if (OnEnableCheck) CallOnEnable();
}

void BannerHelperScript::OnDisable() {
    if (OnDisableCheck) CallOnDisable();
}

void BannerHelperScript::CallOnEnable() {
    // The facade is looked up on each call; a request made without one is dropped, not kept for
    // later.
    if (auto* facade = CustomAdsScript::Instance.Get()) {
        facade->ShowBanner(OnEnableBannerType, OnEnablebannerPosition, OnEnableSquarebannerPosition);
    }
}

void BannerHelperScript::CallOnDisable() {
    // Closing is also a ShowBanner request, by default with BannerType::NONE.
    if (auto* facade = CustomAdsScript::Instance.Get()) {
        facade->ShowBanner(OnDisableBannerType, OnDisablebannerPosition, OnDisableSquarebannerPosition);
    }
}

}  // namespace lancer
